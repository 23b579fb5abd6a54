// The room reverb while its lines hold nothing but zeros and its dry input is +0. Its
// output is then +0 whatever the lines hold, but the lines do not stand still: the write
// through the feedback stores -0, and the couplings combine zeros of either sign, so the
// pattern of signs keeps moving, and once sound returns it decides the sign of results
// that come out zero. Here the lines are held as one byte per position, 1 for -0, and
// moved on many samples at a time; the float lines stand still meanwhile and are written
// back when the sound returns.
#pragma once

#include <cstdint>

#include "engine/room_reverb.h"

struct RoomReverbSigns {
    // Samples moved on side by side: 64, 16, 8 or 4 where no two positions that one step
    // touches in the same line lie closer, unless the step touches the leading one first;
    // else 1.
    int32_t width;
    // Samples still to move on with the whole step, and then the slots whose parts of it
    // can still change a sign (see liveSlots in the source).
    int32_t wholeStepsLeft;
    uint32_t liveSlots;
    uint8_t a[kRoomReverbLineSize];
    uint8_t b[kRoomReverbLineSize];
};

// Whether positions 0..L of both lines hold zeros of either sign.
bool roomReverbLinesZero(const RoomReverb& reverb);
// The lines' signs taken (the lines must hold only zeros).
void roomReverbSignsTake(const RoomReverb& reverb, RoomReverbSigns* signs);
// count samples of +0 dry input: the signs and the positions move on as the lines would.
void roomReverbSignsRun(int32_t count, RoomReverb* reverb, RoomReverbSigns* signs);
// The lines' positions 0..L written back from the signs.
void roomReverbSignsGive(const RoomReverbSigns& signs, RoomReverb* reverb);
