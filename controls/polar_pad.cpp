/*
 * Turns two member values into a handle position, and a pointer position back into those values.
 * Drawing runs from value to degrees and radius, then to a pixel offset from the pad's centre,
 * where a bitmap or a plain dot is painted. Dragging runs the other way, stores both values in the
 * members, repaints and then notifies. The two directions are inverses of each other, so a change
 * to the angle or radius formula on one side needs its counterpart on the other.
 */
#include "controls/polar_pad.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/gui/bitmap.h"

namespace {

// 1/180 and 1/360 as the pad's single-precision constants.
constexpr float kPerHalfTurn = 0.0055555557f;
constexpr float kPerTurn = 0.0027777778f;

const CColor kDotColour{64, 64, 250, 0};

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
int roundToPixel(double x) { return int(std::floor(x + 0.5)); }

}  // namespace

CPolarPad::CPolarPad(const CRect& size, CControlListener* listener, long tag,
                     const PolarPadSettings& settings)
    : CGroupControl(size, listener, tag, settings.look),
      centreOffsetX(settings.centreOffsetX),
      centreOffsetY(settings.centreOffsetY),
      innerRadius(settings.innerRadius),
      outerRadius(settings.outerRadius),
      handleWidth(settings.handleWidth),
      handleHeight(settings.handleHeight) {}

CPoint CPolarPad::pointOffset(float degrees, int length) {
    // Degrees become radians here. With sine on x and cosine on y, 0 points down and 90 points
    // right, as y grows downwards.
    const double turn = double(degrees * kPerHalfTurn) * std::numbers::pi;
    return CPoint(roundToPixel(length * std::sin(turn)), roundToPixel(length * std::cos(turn)));
}

float CPolarPad::handleDegrees(float angleValue) {
    // A full turn is the same place as none.
    const float degrees = (1.0f - angleValue) * 360.0f;
    // Only an angle value of 0 needs this. A value of 0.25 gives 270, which pointOffset places
    // left of the centre.
    return degrees == 360.0f ? 0.0f : degrees;
}

int CPolarPad::radiusFor(float distanceValue) const {
    // With radii 20 and 100, a distance value of 0.5 gives 40 + 20 = 60 pixels.
    return roundToPixel(double(distanceValue) * (outerRadius - innerRadius)) + innerRadius;
}

int CPolarPad::padWidth() const { return background ? background->getWidth() : size.width(); }

int CPolarPad::padHeight() const { return background ? background->getHeight() : size.height(); }

CPoint CPolarPad::localCentre() const {
    return CPoint(centreOffsetX + (padWidth() >> 1), centreOffsetY + (padHeight() >> 1));
}

void CPolarPad::drawHandle(CDrawContext& surface, const CRect& rect,
                           const CPoint& sourceOffset) const {
    // The source offset matters only for a bitmap; the plain dot ignores it.
    if (CBitmap* handle = currentHandle()) {
        drawImage(surface, handle, rect, sourceOffset, handleTransparent);
        return;
    }
    surface.setFillColor(kDotColour);
    surface.fillEllipse(rect);
    surface.setFillColor(kBlackCColor);
    CRect ring(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
    // Insetting a handle one pixel wide crosses its edges, so they are swapped back into order:
    // 10..11 becomes 11..10, then 10..11 again.
    if (ring.left >= ring.right) std::swap(ring.left, ring.right);
    if (ring.top >= ring.bottom) std::swap(ring.top, ring.bottom);
    // The ring takes the surface's frame colour, white unless changed.
    surface.drawEllipse(ring);
}

void CPolarPad::draw(CDrawContext* context) {
    // A missing member reads as 0, so without both members the handle sits straight below the
    // centre at the inner radius.
    const CPoint offset = pointOffset(handleDegrees(memberValue(memberAt(0))),
                                      radiusFor(memberValue(memberAt(1))));
    const CPoint centre = localCentre();
    const int left = centre.x - (handleWidth >> 1) + offset.x;
    const int top = centre.y - (handleHeight >> 1) + offset.y;
    // Right and bottom are derived from left and top, so an odd size keeps its full extent: a
    // width of 11 around 50 spans 45 to 56.
    const CRect handleRect(left, top, left + handleWidth, top + handleHeight);
    drawOffscreen(context, currentBackground(), kBlackCColor,
                  [&](CDrawContext& surface) { drawHandle(surface, handleRect, CPoint()); });
}

float CPolarPad::distanceValue(double distance) const {
    if (outerRadius == innerRadius) {
        // Without a range between the radii the handle is either in or out.
        return distance > innerRadius ? 1.0f : 0.0f;
    }
    // Inverse of radiusFor: with radii 20 and 100, a pointer at 60 gives 0.5, and one at 10 gives
    // -0.125, which is clamped to 0.
    const double value = (std::fabs(distance) - innerRadius) / (outerRadius - innerRadius);
    return float(std::clamp(value, 0.0, 1.0));
}

void CPolarPad::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled()) {
        return;
    }
    if (isResetGesture(context->getMouseButtons())) {
        resetMembersToDefault(context);
        return;
    }
    // The pointer is compared in the coordinates of size, so the control's left and top are added
    // here, while localCentre counts from the control's own corner.
    const int cx = size.left + (size.width() >> 1) + centreOffsetX;
    const int cy = size.top + (size.height() >> 1) + centreOffsetY;
    CPoint previous(0, 0);
    // The early returns stand before this call, so each beginDrag is matched by the endDrag after
    // the loop.
    beginDrag();
    dragWhileLeftHeld(context, where, [&](int) {
        CControl* angle = memberAt(0);
        CControl* distance = memberAt(1);
        if (where == previous) {
            return;
        }
        const double dx = where.x - cx;
        const double dy = where.y - cy;
        const double d = std::sqrt(dx * dx + dy * dy);
        // Exactly on the centre there is no direction: the angle stays as it is.
        if (angle && d > 0.0) {
            // The arc cosine covers only 0 to 180, from down to up, so the right half is mirrored.
            // A pointer directly to the right gives 90, then 270, and so the value 0.75, which
            // handleDegrees turns back into 90.
            double degrees = std::acos(dy / d) * 180.0 / std::numbers::pi;
            if (dx > 0.0) degrees = 360.0 - degrees;
            angle->setValue(float(degrees) * kPerTurn);
        }
        if (distance) {
            distance->setValue(distanceValue(d));
        }
        previous = where;
        // Both flags are taken before the repaint, so one repaint serves both members and each is
        // notified only for its own change.
        const bool angleChanged = angle && memberChanged(angle);
        const bool distanceChanged = distance && memberChanged(distance);
        if (angleChanged || distanceChanged) {
            draw(context);
            if (angleChanged) notifyMember(context, angle);
            if (distanceChanged) notifyMember(context, distance);
        }
    });
    endDrag();
}
