// The end of one grain: the accumulators and the input move on by a hop, and the grain
// just collected is captured, low-passed, resampled, reversed and overlap-added.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/engine_paths.h"
#include "engine/warp_engine.h"

// The grain length that Warp asks for, in samples.
inline int warpTargetGrainLength(const WarpEngine& state)
{
    return static_cast<int>(static_cast<double>(state.warp) * 512);
}

// The grain length in use: the even number of samples at or below the smoothed length,
// at least 2.
inline int warpGrainSize(float grainLength)
{
    const int length = std::max(static_cast<int>(grainLength), 2);
    return 2 * static_cast<int>(length * 0.5);
}

// A host sample that is not finite, or too large for any signal, enters as silence, so
// that nothing the grains or the reverb's feedback make of it can leave the float range
// and ring in their buffers for good. (The comparison is false for NaN.)
inline float warpEnteringSample(float sample)
{
    return std::fabs(sample) <= kWarpLoudestSample ? sample : 0.0f;
}

// n: the grain length of the sample that completed the grain, h = n / 2.
void warpEngineGrainStep(WarpEngine* state, int n, int h);

using WarpGrainStep = void (*)(WarpEngine* state, int n, int h);
// The build of the grain step that the paths allow: AVX where they do, the baseline
// otherwise.
WarpGrainStep warpGrainStepFor(const WarpEnginePaths& paths);

// Grains of two samples while the length holds at two and the write position is at the
// hop (1): takes all count samples, or none (returns 0) where the next grain must run the
// general step first.
int32_t warpTwoSampleGrains(const float* inL, const float* inR, float* dryL, float* dryR,
                            int32_t count, WarpEngine* state);
