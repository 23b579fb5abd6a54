/*
 * Answers the requests a plug-in sends back to its host. The callback finds its answers through
 * one process-wide pointer, which setActiveHostState sets and clears, and not through the effect
 * it is passed. That pointer can be null, so the cases that need the state fall back to a fixed
 * answer.
 */
#include <cstring>
#include <string_view>

#include "host/host_state.h"

namespace {

HostState* gActiveHostState = nullptr;

// Process levels of the interface: 1 user-interface thread, 2 audio thread.
constexpr intptr_t kProcessLevelUser = 1;
constexpr intptr_t kProcessLevelRealtime = 2;

// Writes the full capacity, since strncpy fills the unused part with zeros, so ptr must have room
// for that many bytes. The capacity must be at least 1; longer text is cut to leave space for the
// terminator.
void copyText(void* ptr, const char* text, size_t capacity) {
    if (ptr == nullptr) return;
    char* out = static_cast<char*>(ptr);
    std::strncpy(out, text, capacity - 1);
    out[capacity - 1] = '\0';
}

intptr_t answerCanDo(const void* ptr) {
    if (ptr == nullptr) return 0;
    const std::string_view feature(static_cast<const char*>(ptr));
    // plughost resumes and suspends around every run, and drives editor idle.
    if (feature == "startStopProcess" || feature == "supplyIdle") return 1;
    return 0;
}

}  // namespace

void setActiveHostState(HostState* state) { gActiveHostState = state; }

intptr_t VST_CALL hostCallback(AEffect* /*effect*/, int32_t opcode, int32_t index,
                               intptr_t /*value*/, void* ptr, float opt) {
    HostState* host = gActiveHostState;
    switch (opcode) {
        case audioMasterVersion:
            return kHostVstVersion;
        case audioMasterCurrentId:
        case audioMasterIdle:
        case audioMasterWantMidi:
        case audioMasterGetTime:
            return 0;
        case audioMasterGetSampleRate:
            // The return type is an integer, so a fractional sample rate loses its fraction here.
            return host ? static_cast<intptr_t>(host->sampleRate) : 0;
        case audioMasterGetBlockSize:
            return host ? host->blockSize : 0;
        case audioMasterGetCurrentProcessLevel:
            return host && host->inProcessCall ? kProcessLevelRealtime : kProcessLevelUser;
        case audioMasterGetVendorString:
            copyText(ptr, "warpfx", kVstMaxVendorStrLen);
            return 1;
        case audioMasterGetProductString:
            copyText(ptr, "plughost", kVstMaxProductStrLen);
            return 1;
        case audioMasterGetVendorVersion:
            return 1000;
        case audioMasterCanDo:
            return answerCanDo(ptr);
        case audioMasterUpdateDisplay:
            return 1;
        case audioMasterAutomate:
        case audioMasterBeginEdit:
        case audioMasterEndEdit:
            // Edits are acknowledged with 1 even when nobody listens; an empty onEdit must be
            // tested first, because calling an empty std::function throws.
            if (host && host->onEdit) host->onEdit(opcode, index, opt);
            return 1;
        default:
            return 0;
    }
}
