/*
 * Plays the host's side of the plug-in interface for the tests. Calls from the plug-in arrive at
 * the callback, which logs them in one shared state and answers from settings the test made there.
 * Calls to the plug-in go through the function pointers of its record, wrapped by HostedEffect.
 * The state outlives each effect, so a test resets it before creating one and reads the log
 * afterwards.
 */
#include "tests/plugin/fake_host.h"

#include <cstring>
#include <stdexcept>

namespace {

FakeHostState hostState;

}  // namespace

// Answers copies in the order the calls arrived, so the result stays valid after a reset.
std::vector<HostCall> FakeHostState::callsOf(int32_t opcode) const
{
    std::vector<HostCall> matching;
    for (const HostCall& call : calls) {
        if (call.opcode == opcode) {
            matching.push_back(call);
        }
    }
    return matching;
}

FakeHostState& fakeHost()
{
    return hostState;
}

void resetFakeHost()
{
    hostState = FakeHostState{};
}

intptr_t VST_CALL fakeHostCallback(AEffect*, int32_t opcode, int32_t index, intptr_t value, void*,
                                   float opt)
{
    // Logged before the answer is chosen, so a call that ends in an exception is recorded too.
    hostState.calls.push_back({opcode, index, value, opt});
    switch (opcode) {
    case audioMasterVersion:
        return hostState.versionAnswer;
    case audioMasterAutomate:
        if (hostState.throwOnAutomate) {
            throw std::runtime_error("host failed");
        }
        return 0;
    default:
        return 0;
    }
}

HostedEffect::~HostedEffect()
{
    // A refused creation gives a null record, which has nothing to close. The other methods do not
    // check for null.
    if (record != nullptr) {
        record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    }
}

intptr_t HostedEffect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                float opt) const
{
    return record->dispatcher(record, opcode, index, value, ptr, opt);
}

std::string HostedEffect::text(int32_t opcode, int32_t index, intptr_t value) const
{
    char buffer[512];
    std::memset(buffer, 'x', sizeof buffer);
    // The marker is copied with its terminator, so an untouched buffer reads as the marker alone.
    // The x bytes behind it make a text written without a terminator come back visibly too long.
    std::memcpy(buffer, kUntouchedText.c_str(), kUntouchedText.size() + 1);
    dispatch(opcode, index, value, buffer);
    return std::string(buffer, strnlen(buffer, sizeof buffer));
}

void HostedEffect::setParameter(int32_t index, float value) const
{
    record->setParameter(record, index, value);
}

float HostedEffect::getParameter(int32_t index) const
{
    return record->getParameter(record, index);
}

void HostedEffect::processReplacing(float* inL, float* inR, float* outL, float* outR,
                                    int32_t frames) const
{
    float* inputs[2] = {inL, inR};
    float* outputs[2] = {outL, outR};
    record->processReplacing(record, inputs, outputs, frames);
}

void HostedEffect::process(float* inL, float* inR, float* outL, float* outR,
                           int32_t frames) const
{
    float* inputs[2] = {inL, inR};
    float* outputs[2] = {outL, outR};
    record->process(record, inputs, outputs, frames);
}
