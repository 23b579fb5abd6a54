// The end of one grain: the accumulators and the input move on by a hop, and the grain
// just collected is captured, low-passed, resampled, reversed and overlap-added.
#pragma once

#include "engine/warp_engine.h"

// n: the grain length of the sample that completed the grain, h = n / 2.
void warpEngineGrainStep(WarpEngine* state, int n, int h);
