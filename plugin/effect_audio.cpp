// The audio path: the engine block the effect owns, the set-up a parameter store
// sets in motion, and the kernels. Nothing here allocates or blocks after
// construction.
#include <cstring>
#include <new>

#include "engine/denormal_guard.h"
#include "plugin/effect.h"

void CEffect::EngineBlockRelease::operator()(WarpEngine* block) const
{
    ::operator delete(static_cast<void*>(block));
}

void CEffect::allocateEngine()
{
    const int32_t size = warpEngineStateSize();
    if (size <= 0) {
        throw std::bad_alloc();
    }
    void* block = ::operator new(static_cast<size_t>(size));
    std::memset(block, 0, static_cast<size_t>(size));
    engineState.reset(static_cast<WarpEngine*>(block));
    engineStateSize = size;
}

void CEffect::setUpEngine()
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

void CEffect::setUpEngineIfChanged()
{
    // Taking the flag before reading the values means a store that lands during the
    // set-up raises it again for the next block rather than being lost.
    if (paramsChanged.exchange(false, std::memory_order_acquire)) {
        setUpEngine();
    }
}

void CEffect::setSampleRate(float newSampleRate)
{
    AudioEffectX::setSampleRate(newSampleRate);
    setUpEngine();
}

void CEffect::process(float** inputs, float** outputs, int32_t sampleFrames)
{
    setUpEngineIfChanged();
    DenormalGuard flushDenormals;
    warpEngineProcess(inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames,
                      engineState.get());
}

void CEffect::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    setUpEngineIfChanged();
    DenormalGuard flushDenormals;
    warpEngineProcessReplacing(inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames,
                               engineState.get());
}
