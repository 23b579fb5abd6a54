// An effect whose host callback records every request, for what the toolkit tells the host.
#pragma once

#include <vector>

#include "platform/vst2/audio_effect.h"

struct HostCall {
    int32_t opcode;
    int32_t index;
    bool operator==(const HostCall&) const = default;
};

inline std::vector<HostCall>& hostCalls() {
    static std::vector<HostCall> calls;
    return calls;
}

inline intptr_t VST_CALL recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*,
                                       float) {
    hostCalls().push_back({opcode, index});
    return opcode == audioMasterVersion ? 2400 : 1;
}

// Calls of one kind, in order.
inline std::vector<HostCall> callsOf(int32_t opcode) {
    std::vector<HostCall> out;
    for (const HostCall& c : hostCalls())
        if (c.opcode == opcode) out.push_back(c);
    return out;
}

struct RecordingEffect : AudioEffect {
    RecordingEffect() : AudioEffect(recordingHost, 1, 5) { hostCalls().clear(); }
};
