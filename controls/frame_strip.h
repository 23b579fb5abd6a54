// Frame strips: the pictures of a control's states stacked top to bottom in one
// bitmap, and the one way the bitmap controls put a piece of a bitmap on screen.
#pragma once

#include <cmath>

#include "platform/gui/bitmap.h"

// The frame number truncated toward zero and kept inside a strip of frameCount frames,
// so a value beyond the range (or not a number) never reads outside the strip.
inline int stripFrame(float frame, int frameCount) {
    if (!(frame > 0.0f)) {
        return 0;
    }
    const float last = float(frameCount - 1);
    return frame >= last ? (frameCount > 1 ? frameCount - 1 : 0) : int(frame);
}

// Copies the bitmap from offset into dest, leaving out its transparent colour when
// the control draws transparently.
inline void drawBitmapPart(CDrawContext* context, CBitmap* bitmap, const CRect& dest,
                           const CPoint& offset, bool transparent) {
    if (transparent) {
        bitmap->drawTransparent(context, dest, offset);
    } else {
        bitmap->draw(context, dest, offset);
    }
}
