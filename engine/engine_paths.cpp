#include "engine/engine_paths.h"

#include <atomic>

namespace {

bool processorHasAvx()
{
#if WARPFX_ENGINE_AVX
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
#else
    return false;
#endif
}

const bool kHasAvx = processorHasAvx();

// Read at the start of each block by whichever thread runs it.
std::atomic<int32_t> widestReverbGroup{4};
std::atomic<bool> avxAllowed{true};
std::atomic<bool> twoSampleGrainsAllowed{true};

}  // namespace

WarpEnginePaths warpEngineAllPaths() { return {4, true, true}; }

void warpEngineUsePaths(WarpEnginePaths paths)
{
    widestReverbGroup.store(paths.widestReverbGroup, std::memory_order_relaxed);
    avxAllowed.store(paths.avx, std::memory_order_relaxed);
    twoSampleGrainsAllowed.store(paths.twoSampleGrains, std::memory_order_relaxed);
}

WarpEnginePaths warpEnginePathsInUse()
{
    return {widestReverbGroup.load(std::memory_order_relaxed),
            avxAllowed.load(std::memory_order_relaxed) && kHasAvx,
            twoSampleGrainsAllowed.load(std::memory_order_relaxed)};
}

bool warpEngineHasAvx() { return kHasAvx; }
