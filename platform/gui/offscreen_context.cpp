/*
 * Drawing through this context lands in a buffer of its own, which both constructors size and hand
 * to the base, until copyFrom copies the pixels to another context.
 */
#include <algorithm>

#include "platform/gui/bitmap.h"
#include "platform/gui/draw_context.h"

namespace {

// A negative extent would turn into a huge size_t in the buffer size.
int sizeOf(int extent) { return extent > 0 ? extent : 0; }

}  // namespace

// The buffer is sized before the base sees it: the base keeps a pointer into it.
COffscreenContext::COffscreenContext(CDrawContext* context, CBitmap* background,
                                     bool drawBackground)
    : CDrawContext(context ? context->getFrame() : nullptr, nullptr, 0, 0) {
    const int w = background ? sizeOf(background->getWidth()) : 0;
    const int h = background ? sizeOf(background->getHeight()) : 0;
    buffer.assign(size_t(w) * size_t(h), 0);
    pixels = buffer.data();
    width = w;
    height = h;
    // Comes last because the bitmap draws through this context, which needs its pixels and size by
    // then.
    if (background && drawBackground) background->draw(this, CRect(0, 0, w, h));
}

COffscreenContext::COffscreenContext(CFrame* frame, int width, int height, const CColor& fill)
    : CDrawContext(frame, nullptr, 0, 0) {
    const int w = sizeOf(width);
    const int h = sizeOf(height);
    buffer.assign(size_t(w) * size_t(h), toPixel(fill));
    pixels = buffer.data();
    this->width = w;
    this->height = h;
}

void COffscreenContext::copyFrom(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    if (context == nullptr || pixels == nullptr) return;
    // Destination pixels whose source lies on this surface, clipped to the target.
    const CRect source(dest.left - offset.x, dest.top - offset.y, dest.left - offset.x + width,
                       dest.top - offset.y + height);
    const CRect area = dest.intersected(source).intersected(
        CRect(0, 0, context->getWidth(), context->getHeight()));
    uint32_t* out = context->getPixels();
    for (int y = area.top; y < area.bottom; ++y) {
        // The surface pixel at offset lands on dest's top left corner. With dest.left 10 and
        // offset.x -5 the source starts at target column 15, which reads surface column 15 - 10 -
        // 5 = 0.
        const uint32_t* from =
            pixels + size_t(y - dest.top + offset.y) * width + (area.left - dest.left + offset.x);
        std::copy(from, from + area.width(), out + size_t(y) * context->getWidth() + area.left);
    }
}
