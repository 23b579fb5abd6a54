// What plughost tells a plug-in about itself through the host callback, and where
// the callbacks that report user edits go.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/vst2/aeffect.h"

struct HostState {
    float sampleRate = 44100.0f;
    int32_t blockSize = 512;
    // True while a process call is running, so that the process-level request can
    // tell the audio thread from the user-interface thread.
    bool inProcessCall = false;
    // Called for automate, begin edit and end edit; empty outside the editor.
    std::function<void(int32_t opcode, int32_t index, float value)> onEdit;
};

// The callback handed to the plug-in's entry point. It answers for the state made
// active with setActiveHostState; plughost hosts one plug-in per process.
intptr_t VST_CALL hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                               void* ptr, float opt);
void setActiveHostState(HostState* state);

// The interface version plughost implements.
constexpr intptr_t kHostVstVersion = 2400;
