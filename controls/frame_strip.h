// Frame strips: the pictures of a control's states stacked top to bottom in one
// bitmap.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/gui/geometry.h"

// The frame number truncated toward zero and kept inside a strip of frameCount frames,
// so a value beyond the range (or not a number) never reads outside the strip.
inline int stripFrame(float frame, int frameCount) {
    if (!(frame > 0.0f)) {
        return 0;
    }
    const float last = float(frameCount - 1);
    return frame >= last ? (frameCount > 1 ? frameCount - 1 : 0) : int(frame);
}

// Where frame k of a strip starts, below the strip's own offset. A layout's frame
// height can be anything: a start beyond any bitmap's reach is held at a distance
// that still shows nothing, so the drawing's sums cannot overflow.
inline CPoint stripOffset(const CPoint& base, int frame, int frameHeight) {
    constexpr int64_t kReach = int64_t(1) << 24;
    const int64_t y = int64_t(base.y) + int64_t(frame) * int64_t(frameHeight);
    return CPoint(base.x, int(std::clamp(y, -kReach, kReach)));
}
