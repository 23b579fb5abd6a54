// The warp engine: grains low-passed, resampled, reversed and windowed, then the room
// reverb. Plain functions over one state block that the caller allocates (zero-filled)
// and owns; nothing here allocates, and the sample rate is never used.
#pragma once

#include <cstdint>

#include "engine/room_reverb.h"

constexpr int kWarpBufferSize = 4096;

// The five parameter values, in parameter order. The set-up clamps them in place.
struct WarpEngineParams {
    float warp;
    float pitch;
    float filter;
    float reverbAmount;
    float roomSize;
};

struct WarpEngine {
    int32_t initialised;
    float warp;
    float pitchFactor;
    float filterCoef;
    float grainLength;
    float inputL[kWarpBufferSize];
    float inputR[kWarpBufferSize];
    float outputL[kWarpBufferSize];
    float outputR[kWarpBufferSize];
    float grainL[kWarpBufferSize];
    float grainR[kWarpBufferSize];
    float stretchL[kWarpBufferSize];
    float stretchR[kWarpBufferSize];
    int32_t writePos;
    RoomReverb reverb;
};

int32_t warpEngineStateSize();
void warpEngineSetup(WarpEngineParams* params, WarpEngine* state);
// Adds the result into the outputs.
void warpEngineProcess(float* inL, float* inR, float* outL, float* outR, int32_t count,
                       WarpEngine* state);
// Overwrites the outputs; the inputs receive the grain warper's dry output.
void warpEngineProcessReplacing(float* inL, float* inR, float* outL, float* outR, int32_t count,
                                WarpEngine* state);
