// Frame strips: the pictures of a control's states stacked top to bottom in one
// bitmap.
#pragma once

// The frame number truncated toward zero and kept inside a strip of frameCount frames,
// so a value beyond the range (or not a number) never reads outside the strip.
inline int stripFrame(float frame, int frameCount) {
    if (!(frame > 0.0f)) {
        return 0;
    }
    const float last = float(frameCount - 1);
    return frame >= last ? (frameCount > 1 ? frameCount - 1 : 0) : int(frame);
}
