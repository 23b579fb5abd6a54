// The engine written plainly, one sample and one step at a time, kept as the reference
// the engine is held to bit for bit: every cosine taken where it is used, every index
// advanced and wrapped one by one, nothing hoisted. It works on the same state block as
// the engine.
#pragma once

#include <cstdint>

#include "engine/warp_engine.h"

namespace literal {

void setup(WarpEngineParams* params, WarpEngine* state);
void process(const float* inL, const float* inR, float* outL, float* outR, int32_t count,
             WarpEngine* state);
void processReplacing(const float* inL, const float* inR, float* outL, float* outR, int32_t count,
                      WarpEngine* state);

void reverbSetup(float amount, float roomSize, RoomReverb* reverb);
void reverbResize(RoomReverb* reverb);
void reverbTick(float dryL, float dryR, float* outL, float* outR, RoomReverb* reverb);
void reverbBlock(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                 RoomReverb* reverb);

}  // namespace literal
