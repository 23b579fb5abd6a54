/*
 * Detects the processor's vector support once, during static initialisation, and keeps the
 * process-wide choice of paths beside it. A choice is stored as given and cut down to what the
 * processor has only when it is read back.
 */
#include "engine/engine_paths.h"

#include <algorithm>
#include <atomic>

namespace {

// The compiler's tests also ask whether the system saves each set's registers.
#if WARPFX_ENGINE_AVX
bool processorHasAvx()
{
    // Needed because static initialisers call this, possibly before the runtime has filled in its
    // processor data.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}

bool processorHasAvx512()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
}
#else
bool processorHasAvx() { return false; }
bool processorHasAvx512() { return false; }
#endif

const bool kHasAvx = processorHasAvx();
const bool kHasAvx512 = kHasAvx && processorHasAvx512();

constexpr int32_t kWidestWithoutAvx512 = 4;

// Read at the start of each block by whichever thread runs it.
std::atomic<int32_t> widestReverbGroup{8};
std::atomic<bool> avxAllowed{true};
std::atomic<bool> twoSampleGrainsAllowed{true};

}  // namespace

WarpEnginePaths warpEngineAllPaths() { return {8, true, true}; }

void warpEngineUsePaths(WarpEnginePaths paths)
{
    // The three stores are not one atomic update: a block starting meanwhile may read a mix of old
    // and new settings.
    widestReverbGroup.store(paths.widestReverbGroup, std::memory_order_relaxed);
    avxAllowed.store(paths.avx, std::memory_order_relaxed);
    twoSampleGrainsAllowed.store(paths.twoSampleGrains, std::memory_order_relaxed);
}

WarpEnginePaths warpEnginePathsInUse()
{
    const bool avx = avxAllowed.load(std::memory_order_relaxed) && kHasAvx;
    const int32_t widest = widestReverbGroup.load(std::memory_order_relaxed);
    // Refusing AVX rules out AVX-512 too: a stored {8, false, true} reads back as {4, false,
    // true}, while a width of 2 stays 2.
    const bool avx512 = avx && kHasAvx512;
    return {avx512 ? widest : std::min(widest, kWidestWithoutAvx512), avx,
            twoSampleGrainsAllowed.load(std::memory_order_relaxed)};
}

bool warpEngineHasAvx() { return kHasAvx; }

bool warpEngineHasAvx512() { return kHasAvx512; }
