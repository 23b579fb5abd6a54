/*
 * Draws a polar pad whose handle can grow and whose direction is surrounded by a sector showing a
 * second bitmap. It reads four member values, reuses the base class's angle and radius
 * conversions, and paints sector and handle into one offscreen surface. The sector is made by
 * filling a polygon in a mask and drawing the bitmap through it. Pointer handling is inherited and
 * sets just the first two members. The sector bitmaps are reference counted, from constructor to
 * destructor.
 */
#include "controls/sector_pad.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/bitmap.h"

namespace {

void retainIfPresent(CBitmap* bitmap) {
    if (bitmap) bitmap->retain();
}

void releaseIfPresent(CBitmap* bitmap) {
    if (bitmap) bitmap->release();
}

// An angle in degrees brought back into 0..360 after one step past either end.
float wrapped(float degrees) {
    // A single step is enough for member values in 0..1: a direction from 0 to below 360, plus or
    // minus at most 180, stays between -180 and 540.
    if (degrees < 0.0f) return degrees + 360.0f;
    if (degrees >= 360.0f) return degrees - 360.0f;
    return degrees;
}

}  // namespace

CSectorPad::CSectorPad(const CRect& size, CControlListener* listener, long tag,
                       const SectorPadSettings& settings)
    : CPolarPad(size, listener, tag, settings.pad),
      sectorBitmap(settings.sectorBitmap),
      altSectorBitmap(settings.altSectorBitmap),
      sizeCount(settings.sizeCount) {
    // These references are paired with the releases in the destructor; either bitmap may be null.
    retainIfPresent(sectorBitmap);
    retainIfPresent(altSectorBitmap);
}

CSectorPad::~CSectorPad() {
    releaseIfPresent(sectorBitmap);
    releaseIfPresent(altSectorBitmap);
}

void CSectorPad::drawSector(CDrawContext& surface, float direction, float halfWidth) {
    CBitmap* sector = altSectorBitmap && highlighted ? altSectorBitmap : sectorBitmap;
    if (!sector) {
        return;
    }
    // The sector is painted black on white into a mask. From a half width of 90 on,
    // the narrower complement around the opposite direction is painted white on black
    // instead, so the polygon never has to span more than half a turn.
    const bool narrow = halfWidth < 90.0f;
    const int width = padWidth();
    const int height = padHeight();
    COffscreenContext mask(frame, width, height, narrow ? kWhiteCColor : kBlackCColor);
    mask.setFillColor(narrow ? kBlackCColor : kWhiteCColor);
    const float middle = narrow ? direction : wrapped(direction + 180.0f);
    // With the centre in the middle, this length reaches the corners even where the polygon cuts
    // straight between two directions 90 degrees apart: on a 100 by 100 pad both the cut and the
    // corners lie about 71 pixels out.
    const int reach = std::max(width, height);
    const CPoint centre = localCentre();
    CPoint corners[4] = {centre, centre, centre, centre};
    // The order edge, middle, edge keeps the outline from crossing itself. For direction 30 and
    // half width 120 the edges are 270 and 150 with 210 between them, so 120 degrees are left out
    // and 240 shown.
    const float edges[3] = {wrapped(direction - halfWidth), middle,
                            wrapped(direction + halfWidth)};
    for (int i = 0; i < 3; ++i) {
        const CPoint offset = pointOffset(edges[i], reach);
        corners[i + 1].x += offset.x;
        corners[i + 1].y += offset.y;
    }
    mask.fillPolygon(corners, 4);
    // The mask is handed over only after the polygon is in it, and before the bitmap is drawn
    // through it.
    sector->setMaskFrom(&mask, CPoint());
    sector->drawMasked(&surface, CRect(0, 0, width, height), CPoint());
}

void CSectorPad::draw(CDrawContext* context) {
    const float angle = memberValue(memberAt(0));
    const float distance = memberValue(memberAt(1));
    const float handleSize = memberValue(memberAt(2));
    const float sectorWidth = memberValue(memberAt(3));

    const float direction = handleDegrees(angle);
    const CPoint offset = pointOffset(direction, radiusFor(distance));
    // Rounds to the nearest image: with 5 images a size value of 0.5 gives image 2. With one image
    // or none the index stays 0.
    const int image =
        sizeCount > 1 ? int(std::floor(double(sizeCount - 1) * handleSize + 0.5)) : 0;
    const CPoint centre = localCentre();
    const int imageWidth = handleWidth + image;
    const int imageHeight = handleHeight + image;
    const int left = centre.x - (imageWidth >> 1) + offset.x;
    const int top = centre.y - (imageHeight >> 1) + offset.y;
    const CRect handleRect(left, top, left + imageWidth, top + imageHeight);
    // Image k lies below the k smaller ones.
    const CPoint imageOffset(0, image * handleHeight + image * (image - 1) / 2);

    drawOffscreen(context, currentBackground(), kBlackCColor, [&](CDrawContext& surface) {
        // The sector goes first so that the handle lies on top. A width value of 0.25 gives 45
        // degrees to each side. The image offset follows from the growing heights: with a handle
        // height of 10, image 3 starts at 30 + 3 = 33, which is 10 + 11 + 12.
        drawSector(surface, direction, sectorWidth * 180.0f);
        drawHandle(surface, handleRect, imageOffset);
    });
}
