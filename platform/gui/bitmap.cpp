#include "platform/gui/bitmap.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/gui/bmp_decoder.h"
#include "platform/gui/draw_context.h"
#include "platform/gui/resource_image_cache.h"
#include "platform/os/os.h"

CBitmap::CBitmap(int resourceId) : resourceId(resourceId) {
    DecodedImage header;
    if (!readBmpHeader(os::loadBitmapResource(resourceId), header)) return;
    width = header.width;
    height = header.height;
    bitsPerPixel = header.bitsPerPixel;
}

CBitmap::CBitmap(int width, int height, std::vector<uint32_t> pixels) {
    // A pixel vector that does not match the size would be read past its end.
    if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height)) return;
    this->width = width;
    this->height = height;
    bitsPerPixel = 32;
    auto generated = std::make_shared<DecodedImage>();
    generated->width = width;
    generated->height = height;
    generated->bitsPerPixel = bitsPerPixel;
    generated->pixels = std::move(pixels);
    image = std::move(generated);
}

CBitmap::~CBitmap() = default;

const std::vector<uint32_t>& CBitmap::pixels() const {
    static const std::vector<uint32_t> kNoPixels;
    if (!image && isLoaded()) image = sharedResourceImage(resourceId);
    // Pixels that do not match the header's size (the decoder ran out of memory) would
    // be read past their end: such a bitmap draws nothing.
    if (!image || image->pixels.size() != size_t(width) * size_t(height)) return kNoPixels;
    return image->pixels;
}

void CBitmap::retain() { ++references; }

void CBitmap::release() {
    if (--references == 0) delete this;
}

namespace {

enum class Skip { Nothing, KeyColour, Mask };

// Copies the part of the bitmap that lies inside dest, the bitmap and the context.
// Offsets may lie anywhere in 32 bits, so the bitmap's place is reckoned in 64.
void blit(const CBitmap& bitmap, const std::vector<uint8_t>& mask, CDrawContext* context,
          const CRect& dest, const CPoint& offset, Skip skip) {
    if (context == nullptr || !bitmap.isLoaded()) return;
    const std::vector<uint32_t>& source = bitmap.pixels();
    if (source.empty()) return;
    const uint32_t key = toPixel(bitmap.getTransparentColor());
    // Where the bitmap's top left pixel lands in the context.
    const int64_t sourceLeft = int64_t(dest.left) - offset.x;
    const int64_t sourceTop = int64_t(dest.top) - offset.y;
    const int64_t left = std::max<int64_t>({dest.left, sourceLeft, 0});
    const int64_t top = std::max<int64_t>({dest.top, sourceTop, 0});
    const int64_t right = std::min<int64_t>({dest.right, sourceLeft + bitmap.getWidth(), context->getWidth()});
    const int64_t bottom = std::min<int64_t>({dest.bottom, sourceTop + bitmap.getHeight(), context->getHeight()});
    if (left >= right || top >= bottom) return;
    const uint32_t* pixels = source.data();
    uint32_t* out = context->getPixels();
    const bool useMask = skip == Skip::Mask && !mask.empty();
    for (int64_t y = top; y < bottom; ++y) {
        const size_t sourceRow = size_t(y - sourceTop) * size_t(bitmap.getWidth());
        uint32_t* outRow = out + size_t(y) * size_t(context->getWidth());
        for (int64_t x = left; x < right; ++x) {
            const size_t s = sourceRow + size_t(x - sourceLeft);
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
    mask.assign(size_t(width) * size_t(height), 0);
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
