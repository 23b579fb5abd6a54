/*
 * Shows a value as a bar pieced together from a lit and an unlit image. Drawing bounces the value,
 * picks the bipolar, horizontal or vertical form from the style flags, and turns the value into a
 * whole number of segments, whose rectangles go to one helper that cuts the images. The plain
 * forms store their split in the two member rectangles, while the bipolar form only reads the rows
 * from them. The arithmetic takes the control's range to be 0 to 1.
 */
#include "controls/bar_meter.h"

#include <cmath>

#include "platform/gui/bitmap.h"

CBarMeter::CBarMeter(const CRect& size, CControlListener* listener, long tag,
                     const BarMeterSettings& settings)
    : CPluginControl(size, listener, tag,
                     {.background = settings.unlitBitmap,
                      .handleBitmap = settings.litBitmap,
                      .styleFlags = settings.styleFlags}),
      segmentSize(settings.segmentSize < 1 ? 1 : settings.segmentSize),
      unlitRect(size),
      litRect(size) {}

// Partial segments are dropped twice, at the end of the length and at the split: 100 pixels in
// segments of 8 hold 12, so 0.5 gives 6 segments or 48 pixels, and 1.0 gives 96.
int CBarMeter::segmentPixels(float fraction, int length) const {
    const float segments = std::trunc(fraction * float(length / segmentSize));
    return segments > 0.0f ? int(segments) * segmentSize : 0;
}

void CBarMeter::drawPart(CDrawContext* context, CBitmap* image, const CRect& where) {
    if (where.width() <= 0 || where.height() <= 0) {
        return;
    }
    const CPoint offset(where.left - size.left, where.top - size.top);
    drawImage(*context, image, where, offset, transparent);
}

void CBarMeter::drawBipolar(CDrawContext* context, float shown, int width) {
    // With a width of 100 and segments of 10, 0.75 lies 0.25 from the centre: two whole segments,
    // lit from 50 to 70. A value of 0.25 lights 30 to 50.
    const int lit = segmentPixels(std::fabs(0.5f - shown), width);
    const int centre = width / 2;
    const int spanStart = shown > 0.5f ? centre : centre - lit;
    const int spanEnd = shown > 0.5f ? centre + lit : centre;
    const int left = size.left;
    drawPart(context, background,
             CRect(left, unlitRect.top, left + spanStart, unlitRect.bottom));
    drawPart(context, background,
             CRect(left + spanEnd, unlitRect.top, left + width, unlitRect.bottom));
    drawPart(context, handleBitmap,
             CRect(left + spanStart, unlitRect.top, left + spanEnd, unlitRect.bottom));
}

void CBarMeter::drawHorizontal(CDrawContext* context, float shown, int width) {
    const int split = size.left + segmentPixels(shown, width);
    const int end = size.left + width;
    // The lit image normally covers the value part from the left.
    CRect& valuePart = (styleFlags & kBarSwapImages) ? unlitRect : litRect;
    CRect& rest = (styleFlags & kBarSwapImages) ? litRect : unlitRect;
    valuePart.left = size.left;
    valuePart.right = split;
    rest.left = split;
    rest.right = end;
    drawPart(context, background, unlitRect);
    drawPart(context, handleBitmap, litRect);
}

void CBarMeter::drawVertical(CDrawContext* context, float shown, int height) {
    // The unlit part on top is the one rounded to segments, so the lit part takes any leftover
    // pixels.
    const int split = size.top + segmentPixels(getMax() - shown, height);
    unlitRect.top = size.top;
    unlitRect.bottom = split;
    litRect.top = split;
    litRect.bottom = size.top + height;
    drawPart(context, background, unlitRect);
    drawPart(context, handleBitmap, litRect);
}

void CBarMeter::draw(CDrawContext* context) {
    if (!background || !handleBitmap) {
        return;
    }
    bounceValue();
    // Clamping leaves a value that is not a number as it is; it shows as the minimum.
    const float shown = std::isnan(value) ? getMin() : value;
    if (styleFlags & kBarBipolar) {
        // The centre only means something along a horizontal bar.
        if (styleFlags & kBarHorizontal) {
            drawBipolar(context, shown, background->getWidth());
        }
    } else if (styleFlags & kBarHorizontal) {
        drawHorizontal(context, shown, background->getWidth());
    } else {
        drawVertical(context, shown, background->getHeight());
    }
    setDirty(false);
}
