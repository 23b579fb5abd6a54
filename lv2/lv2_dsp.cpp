// The LV2 plug-in: the effect core behind LV2's port interface. Control values are
// read at the start of each run; a value that differs from the one last handed over
// is stored, so the engine is set up at the start of that run as a VST 2 host's store
// before a block would have it.
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include <lv2/core/lv2.h>

#include "core/effect_core.h"
#include "lv2/plugin_identity.h"

namespace {

class CLv2Effect {
public:
    CLv2Effect() { resetHandedOver(); }

    void connect(uint32_t port, void* data)
    {
        if (port < lv2id::kPortCount) ports[port] = data;
    }

    // A second activation starts from a fresh effect, as LV2 asks; a first one finds
    // the effect fresh already.
    void activate()
    {
        if (!ranSinceActivation) return;
        try {
            core = std::make_unique<CEffectCore>();
            resetHandedOver();
        } catch (const std::bad_alloc&) {
            // The old effect plays on: better a tail than silence or a crash.
        }
        ranSinceActivation = false;
    }

    void run(uint32_t frames)
    {
        ranSinceActivation = true;
        takeControls();
        auto* inL = static_cast<const float*>(ports[lv2id::kInputLeft]);
        auto* inR = static_cast<const float*>(ports[lv2id::kInputRight]);
        auto* outL = static_cast<float*>(ports[lv2id::kOutputLeft]);
        auto* outR = static_cast<float*>(ports[lv2id::kOutputRight]);
        if (outL == nullptr || outR == nullptr) return;
        if (inL == nullptr || inR == nullptr) {
            // A host that left an input unconnected gets silence, not a crash.
            std::memset(outL, 0, frames * sizeof(float));
            std::memset(outR, 0, frames * sizeof(float));
            return;
        }
        // The core counts frames in 32 signed bits; a run of 0 frames still takes the
        // controls' set-up, as a VST 2 block of 0 frames would.
        constexpr uint32_t kMostFrames = 1u << 30;
        uint32_t done = 0;
        do {
            const uint32_t count = frames - done < kMostFrames ? frames - done : kMostFrames;
            core->processReplacing(inL + done, inR + done, outL + done, outR + done, int32_t(count));
            done += count;
        } while (done < frames);
    }

private:
    void resetHandedOver()
    {
        for (int32_t i = 0; i < kNumParams; ++i) handedOver[i] = std::bit_cast<uint32_t>(core->parameter(i));
    }

    void takeControls()
    {
        for (int32_t i = 0; i < kNumParams; ++i) {
            const auto* control = static_cast<const float*>(ports[lv2id::portOfParameter(i)]);
            if (control == nullptr) continue;
            const float value = *control;
            // Compared as bits: a NaN the host keeps sending is stored once.
            const uint32_t bits = std::bit_cast<uint32_t>(value);
            if (bits == handedOver[i]) continue;
            handedOver[i] = bits;
            core->storeParameter(i, value);
        }
    }

    std::unique_ptr<CEffectCore> core = std::make_unique<CEffectCore>();
    void* ports[lv2id::kPortCount] = {};
    uint32_t handedOver[kNumParams];
    bool ranSinceActivation = false;
};

CLv2Effect* effectOf(LV2_Handle handle) { return static_cast<CLv2Effect*>(handle); }

LV2_Handle instantiate(const LV2_Descriptor*, double, const char*, const LV2_Feature* const*)
{
    try {
        return new CLv2Effect();
    } catch (...) {
        return nullptr;
    }
}

void connectPort(LV2_Handle handle, uint32_t port, void* data) { effectOf(handle)->connect(port, data); }
void activate(LV2_Handle handle) { effectOf(handle)->activate(); }
void run(LV2_Handle handle, uint32_t frames) { effectOf(handle)->run(frames); }
void deactivate(LV2_Handle) {}
void cleanup(LV2_Handle handle) { delete effectOf(handle); }
const void* extensionData(const char*) { return nullptr; }

const LV2_Descriptor kDescriptor = {lv2id::kPluginUri, instantiate, connectPort, activate,
                                    run,                deactivate,  cleanup,     extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index == 0 ? &kDescriptor : nullptr;
}
