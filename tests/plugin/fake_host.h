// A small host that knows the plug-in only through its record: it answers the
// plug-in's callback, records what the plug-in asked, and sends requests through
// the record's dispatcher and entry points.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/vst2/aeffect.h"

struct HostCall {
    int32_t opcode;
    int32_t index;
    intptr_t value;
    float opt;
};

// What the host answers and what it was asked; one per test program, reset per test.
struct FakeHostState {
    intptr_t versionAnswer = 2400;
    bool throwOnAutomate = false;
    std::vector<HostCall> calls;

    std::vector<HostCall> callsOf(int32_t opcode) const;
};

FakeHostState& fakeHost();
void resetFakeHost();
intptr_t VST_CALL fakeHostCallback(AEffect* effect, int32_t opcode, int32_t index,
                                   intptr_t value, void* ptr, float opt);

// One loaded effect, driven through its record; closed on destruction.
class HostedEffect {
public:
    explicit HostedEffect(AEffect* record) : record(record) {}
    ~HostedEffect();
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    AEffect* get() const { return record; }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;
    // A text request into a large buffer pre-filled with a marker; answers the text.
    std::string text(int32_t opcode, int32_t index = 0, intptr_t value = 0) const;
    void setParameter(int32_t index, float value) const;
    float getParameter(int32_t index) const;

    // Stereo blocks over separate buffers.
    void processReplacing(float* inL, float* inR, float* outL, float* outR, int32_t frames) const;
    void process(float* inL, float* inR, float* outL, float* outR, int32_t frames) const;

private:
    AEffect* record;
};

// The marker the text requests leave in buffers; a request that writes nothing
// answers it unchanged.
inline const std::string kUntouchedText = "<untouched>";
