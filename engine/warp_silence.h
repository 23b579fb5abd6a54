// An engine whose state has decayed to zeros, fed +0, gives +0 and keeps its grain
// buffers as they are; only its positions and the signs of the zeros in the reverb's
// lines move on. It then passes over the silence at a small part of the cost of
// processing it, with the same result bit for bit when the sound comes back.
#pragma once

#include <cstdint>

#include "engine/warp_engine.h"

// How many leading samples of the chunk are +0 in both channels.
int32_t warpSilentLead(const float* inL, const float* inR, int32_t count);
// After a stretch of silent input processed in full: the engine starts passing over
// silence if its state has decayed to zeros. The state is scanned only now and then.
void warpSilenceTryBegin(WarpEngine* state, int32_t silentSamples);
// Whether the engine, passing over silence, may go on doing so (its grain length holds).
bool warpSilenceHolds(const WarpEngine& state);
// count samples of +0 input passed over.
void warpSilenceRun(WarpEngine* state, int32_t count);
// Back to processing: the reverb's lines written back from their signs.
void warpSilenceEnd(WarpEngine* state);
