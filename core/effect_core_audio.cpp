// The audio path: the engine block the core owns, the set-up a parameter store sets
// in motion, and the kernels. Nothing here allocates or blocks after construction.
#include <cstring>
#include <new>

#include "core/effect_core.h"
#include "engine/denormal_guard.h"

void CEffectCore::EngineBlockRelease::operator()(WarpEngine* block) const
{
    ::operator delete(static_cast<void*>(block));
}

void CEffectCore::allocateEngine()
{
    const int32_t size = warpEngineStateSize();
    if (size <= 0) {
        throw std::bad_alloc();
    }
    void* block = ::operator new(static_cast<size_t>(size));
    std::memset(block, 0, static_cast<size_t>(size));
    engineState.reset(static_cast<WarpEngine*>(block));
}

void CEffectCore::setUpEngine()
{
    DenormalGuard flushDenormals;
    WarpEngineParams params{
        liveValues[0].load(std::memory_order_relaxed),
        liveValues[1].load(std::memory_order_relaxed),
        liveValues[2].load(std::memory_order_relaxed),
        liveValues[3].load(std::memory_order_relaxed),
        liveValues[4].load(std::memory_order_relaxed),
    };
    warpEngineSetup(&params, engineState.get());
}

void CEffectCore::setUpEngineIfChanged()
{
    // Taking the flag before reading the values means a store that lands during the
    // set-up raises it again for the next block rather than being lost.
    if (paramsChanged.exchange(false, std::memory_order_acquire)) {
        setUpEngine();
    }
}

void CEffectCore::sampleRateChanged()
{
    // With a store pending, the live values may be a step on the way to what the next
    // block sees; setting up from them would act on that step (a room size changed
    // and changed back would still clear the room).
    if (!paramsChanged.load(std::memory_order_acquire)) {
        setUpEngine();
    }
}

void CEffectCore::process(const float* inL, const float* inR, float* outL, float* outR,
                          int32_t frames)
{
    setUpEngineIfChanged();
    DenormalGuard flushDenormals;
    warpEngineProcess(inL, inR, outL, outR, frames, engineState.get());
}

void CEffectCore::processReplacing(const float* inL, const float* inR, float* outL, float* outR,
                                   int32_t frames)
{
    setUpEngineIfChanged();
    DenormalGuard flushDenormals;
    warpEngineProcessReplacing(inL, inR, outL, outR, frames, engineState.get());
}
