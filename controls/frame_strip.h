// Frame strips: the pictures of a control's states stacked top to bottom in one
// bitmap.
#pragma once

#include <algorithm>
#include <cstdint>

// The frame number truncated toward zero and kept inside a strip of frameCount frames,
// so a value beyond the range (or not a number) never reads outside the strip.
inline int stripFrame(float frame, int frameCount) {
    if (!(frame > 0.0f)) {
        return 0;
    }
    const float last = float(frameCount - 1);
    return frame >= last ? (frameCount > 1 ? frameCount - 1 : 0) : int(frame);
}

// Where frame number frame of a strip starts, below a first frame at firstTop, for
// any frame height a layout gives; held within 32 bits (so far off the strip that
// nothing is drawn).
inline int32_t stripFrameTop(int32_t firstTop, int frame, int frameHeight) {
    const int64_t top = int64_t(firstTop) + int64_t(frame) * frameHeight;
    return int32_t(std::clamp<int64_t>(top, INT32_MIN, INT32_MAX));
}
