// The passes of a grain step that the AVX build of the step takes from the baseline build:
// the low-pass, the unfiltered pass over a grain that holds negative zeros or denormals,
// and the resampler where its positions do not run as neighbouring reads. Internal to
// engine/. From the baseline's headers the AVX build takes declarations and types only, so
// that no code of it can stand in for a shared inline function.
#pragma once

#include "engine/warp_engine.h"

// The low-pass with a coefficient of 0 over a grain that holds a negative zero or a
// denormal.
void warpPassUnfiltered(float* grain, int n);
// The low-pass of both channels' grains with a coefficient above 0.
void warpLowPass(WarpEngine* state, int n, int h, float coefficient);
// Where the resampler reads for grain length n and resampled length p2: the cached
// positions, computed first if the cache holds another pair.
const WarpResamplePositions& warpResamplePositions(int n, int p2, WarpResamplePositions* cache);
// Both channels' grains resampled onto positions 0 .. p2 of the stretch (up to the last
// one ever read), and positions 0 .. n of it reversed.
void warpResampleReversed(WarpEngine* state, int n, int p2);

// The whole grain step in AVX registers, for a processor that has them; the same
// results as warpEngineGrainStep bit for bit.
void warpEngineGrainStepAvx(WarpEngine* state, int n, int h);
