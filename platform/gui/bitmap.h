// Reference-counted bitmaps, loaded from the program's resources by number.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gui/geometry.h"

class CDrawContext;
struct DecodedImage;

class CBitmap {
public:
    // Bitmap of resource resourceId; a bitmap that cannot be loaded has size 0 x 0.
    // The size comes from the file's header; the pixels are decoded when first drawn or
    // asked for, and shared with every other bitmap of the same resource.
    // Starts with one reference, held by the creator.
    explicit CBitmap(int resourceId);
    // A bitmap of the given pixels (0x00RRGGBB, width * height), for generated images.
    CBitmap(int width, int height, std::vector<uint32_t> pixels);

    void retain();
    // Drops one reference; the last one destroys the bitmap.
    void release();
    int referenceCount() const { return references; }

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool isLoaded() const { return width > 0 && height > 0; }
    int getResourceId() const { return resourceId; }
    // Bits per pixel of the stored image (16, 24 or 32 for the resources).
    int getBitsPerPixel() const { return bitsPerPixel; }
    // Empty for a bitmap that is not loaded.
    const std::vector<uint32_t>& pixels() const;

    // Copies the bitmap, from offset inside it, into dest of the context.
    void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint());
    // The same, leaving out pixels of the transparent colour.
    void drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint());
    // The same, leaving out the pixels that the mask marks transparent.
    void drawMasked(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint());

    // The key colour of transparent draws and masks; white unless changed.
    void setTransparentColor(const CColor& color) { transparentColor = color; }
    CColor getTransparentColor() const { return transparentColor; }
    // Replaces the mask: a pixel of the bitmap becomes transparent where the context's
    // pixel at the same place (from offset inside the context) has the transparent colour.
    void setMaskFrom(CDrawContext* source, const CPoint& offset = CPoint());

private:
    ~CBitmap();

    int resourceId = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int references = 1;
    // Null until the pixels are first needed; then held until the bitmap goes.
    mutable std::shared_ptr<const DecodedImage> image;
    std::vector<uint8_t> mask;  // 1 = transparent; empty: nothing masked
    CColor transparentColor = kWhiteCColor;
};
