#include "platform/gui/bitmap.h"

#include <utility>

#include "platform/gui/bmp_decoder.h"
#include "platform/gui/draw_context.h"
#include "platform/os/os.h"

CBitmap::CBitmap(int resourceId) : resourceId(resourceId) {
    DecodedImage image;
    if (!decodeBmp(os::loadBitmapResource(resourceId), image)) return;
    width = image.width;
    height = image.height;
    bitsPerPixel = image.bitsPerPixel;
    data = std::move(image.pixels);
}

CBitmap::CBitmap(int width, int height, std::vector<uint32_t> pixels) {
    // A pixel vector that does not match the size would be read past its end.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return;
    this->width = width;
    this->height = height;
    bitsPerPixel = 32;
    data = std::move(pixels);
}

void CBitmap::retain() { ++references; }

void CBitmap::release() {
    if (--references == 0) delete this;
}

namespace {

enum class Skip { Nothing, KeyColour, Mask };

// Copies the part of the bitmap that lies inside dest, the bitmap and the context.
void blit(const CBitmap& bitmap, const std::vector<uint8_t>& mask, CDrawContext* context,
          const CRect& dest, const CPoint& offset, Skip skip) {
    if (context == nullptr || !bitmap.isLoaded()) return;
    const uint32_t key = toPixel(bitmap.getTransparentColor());
    // Destination pixels whose source lies inside the bitmap.
    const CRect source(dest.left - offset.x, dest.top - offset.y,
                       dest.left - offset.x + bitmap.getWidth(),
                       dest.top - offset.y + bitmap.getHeight());
    const CRect area = dest.intersected(source).intersected(
        CRect(0, 0, context->getWidth(), context->getHeight()));
    if (area.isEmpty()) return;
    const uint32_t* pixels = bitmap.pixels().data();
    uint32_t* out = context->getPixels();
    const bool useMask = skip == Skip::Mask && !mask.empty();
    for (int y = area.top; y < area.bottom; ++y) {
        const size_t sourceRow = size_t(y - dest.top + offset.y) * size_t(bitmap.getWidth());
        uint32_t* outRow = out + size_t(y) * size_t(context->getWidth());
        for (int x = area.left; x < area.right; ++x) {
            const size_t s = sourceRow + size_t(x - dest.left + offset.x);
            if (skip == Skip::KeyColour && (pixels[s] & 0xFFFFFF) == key) continue;
            if (useMask && mask[s] != 0) continue;
            outRow[x] = pixels[s] & 0xFFFFFF;
        }
    }
}

}  // namespace

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    blit(*this, mask, context, dest, offset, Skip::Nothing);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    blit(*this, mask, context, dest, offset, Skip::KeyColour);
}

void CBitmap::drawMasked(CDrawContext* context, const CRect& dest, const CPoint& offset) {
    blit(*this, mask, context, dest, offset, Skip::Mask);
}

void CBitmap::setMaskFrom(CDrawContext* source, const CPoint& offset) {
    mask.assign(data.size(), 0);
    if (source == nullptr) return;
    const uint32_t key = toPixel(transparentColor);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int sx = x + offset.x;
            const int sy = y + offset.y;
            // Pixels the context does not cover stay opaque.
            if (sx < 0 || sy < 0 || sx >= source->getWidth() || sy >= source->getHeight()) continue;
            if ((source->getPixel(sx, sy) & 0xFFFFFF) == key) mask[size_t(y) * width + x] = 1;
        }
    }
}
