// The warp engine: grains low-passed, resampled, reversed and windowed, then the room
// reverb. Plain functions over one state block that the caller allocates (zero-filled)
// and owns; nothing here allocates, and the sample rate is never used.
#pragma once

#include <cstdint>

#include "engine/room_reverb.h"
#include "engine/room_reverb_signs.h"

constexpr int kWarpBufferSize = 4096;
// The stretch positions that are ever read: a grain of at most 512 samples reverses
// positions 0 .. 512 and adds 0 .. 511. A longer resampled grain is cut there.
constexpr int kWarpMaxStretch = 513;
// The kernels take a block in chunks of at most this many samples.
constexpr int kWarpChunkSize = 1024;
// The largest host sample taken as signal (180 dB over full scale). Whatever the grains
// and the reverb's feedback make of samples up to this size stays far inside the float
// range; a larger one is no signal and enters as silence.
constexpr float kWarpLoudestSample = 1e9f;

// The five parameter values, in parameter order. The set-up clamps them in place.
struct WarpEngineParams {
    float warp;
    float pitch;
    float filter;
    float reverbAmount;
    float roomSize;
};

// Where the resampler reads for one grain length N and resampled length P2: stretch
// position j interpolates grain positions index[j] and index[j] + 1 with the weights
// keep[j] and weight[j]. Along each of the runs of positions that end before runEnd[0],
// runEnd[1], .., index[j] - j holds, so that a run reads neighbouring grain samples;
// runs is 0 where the runs are too short to pay.
// Derived data only, kept so that a steady grain length costs no recomputation; length 0
// means nothing is cached.
struct WarpResamplePositions {
    int32_t length;
    int32_t resampled;
    int32_t runs;
    int32_t runEnd[kWarpMaxStretch];
    int32_t index[kWarpMaxStretch];
    double keep[kWarpMaxStretch];
    double weight[kWarpMaxStretch];
};

// The low-pass of the next grain's first half, run from rest alongside the current
// grain's second half (the same samples). Derived data only; length 0 means none.
struct WarpFilterAhead {
    int32_t length;      // the grain length it was computed for
    float coefficient;   // and the filter coefficient
    uint32_t mode;       // and the floating-point mode
    double yL;           // the running values after the half
    double yR;
    float left[kWarpBufferSize / 8];
    float right[kWarpBufferSize / 8];
};

// The grain warper's output for one chunk of a block, on its way into the reverb.
struct WarpDryChunk {
    float left[kWarpChunkSize];
    float right[kWarpChunkSize];
};

// The engine passing over silence (warp_silence.h): while active, the reverb's lines are
// held as signs and the float lines stand still.
struct WarpSilence {
    int32_t active;
    // Samples of silent input still to go before the state is scanned for zeros again.
    int32_t wait;
    RoomReverbSigns signs;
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
    WarpResamplePositions resample;
    WarpFilterAhead filterAhead;
    WarpDryChunk dry;
    WarpSilence silence;
};

int32_t warpEngineStateSize();
void warpEngineSetup(WarpEngineParams* params, WarpEngine* state);
// The kernels only read the inputs, which may be the outputs' own memory. A sample that
// is not finite, or larger than kWarpLoudestSample, enters as silence.

// Adds the result into the outputs.
void warpEngineProcess(const float* inL, const float* inR, float* outL, float* outR,
                       int32_t count, WarpEngine* state);
// Overwrites the outputs.
void warpEngineProcessReplacing(const float* inL, const float* inR, float* outL, float* outR,
                                int32_t count, WarpEngine* state);
