// The room reverb: two cross-coupled delay lines, one per channel, read at sixteen
// moving taps each. Plain functions over one state record that lives inside the
// warp engine's block.
#pragma once

#include <cstdint>

constexpr int kRoomReverbLineSize = 48000;
constexpr int kRoomReverbTapCount = 16;

struct RoomReverb {
    int32_t initialised;
    float amount;    // RevAmt, 0..1
    float roomSize;  // RoomSz as last applied, 0..1
    int32_t writeIndex;
    int32_t length;  // L: positions 0..L of each line are in use
    float lineA[kRoomReverbLineSize];
    float lineB[kRoomReverbLineSize];
    int32_t taps[kRoomReverbTapCount];
};

void roomReverbSetup(float amount, float roomSize, RoomReverb* reverb);
void roomReverbResize(RoomReverb* reverb);
// One stereo sample, added into *outL and *outR.
void roomReverbTick(float dryL, float dryR, float* outL, float* outR, RoomReverb* reverb);
// Overwrites count output samples.
void roomReverbBlock(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                     RoomReverb* reverb);
// count samples added into the outputs: the same as count ticks in a row.
void roomReverbBlockAdd(const float* dryL, const float* dryR, float* outL, float* outR,
                        int32_t count, RoomReverb* reverb);
