// The end of one grain: the accumulators and the input move on by a hop, and the grain
// just collected is captured, low-passed, resampled, reversed and overlap-added.
#pragma once

#include <algorithm>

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

// n: the grain length of the sample that completed the grain, h = n / 2.
void warpEngineGrainStep(WarpEngine* state, int n, int h);
