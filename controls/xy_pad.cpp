/*
 * Draws one handle at the place given by two member values, and turns a pointer drag back into
 * those values. The pad reads both from its members at each draw, and a missing member counts as
 * 0. Drawing maps value to position and dragging maps position to value, so both must use the same
 * limits and reversal bits.
 */
#include "controls/xy_pad.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/bitmap.h"

namespace {

float valueOf(const CControl* member) { return member ? member->getValue() : 0.0f; }

int positionAt(float value, int lowLimit, int highLimit) {
    // Floor after adding a half rounds to the nearest pixel even when the high limit is below the
    // low one. With limits 10 and 110, a drawn value of 0.256 gives 25.6 + 0.5, floor 26, position
    // 36.
    return int(std::floor((double(highLimit) - lowLimit) * drawnValue(value) + 0.5)) + lowLimit;
}

}  // namespace

CXYPad::CXYPad(const CRect& size, CControlListener* listener, long tag,
               const XYPadSettings& settings)
    : CGroupControl(size, listener, tag, settings.look),
      handleWidth(settings.look.handleBitmap ? settings.look.handleBitmap->getWidth() : 0),
      handleHeight(settings.look.handleBitmap ? settings.look.handleBitmap->getHeight() : 0),
      topLimit(settings.topLimit),
      bottomLimit(settings.bottomLimit),
      leftLimit(settings.leftLimit),
      rightLimit(settings.rightLimit) {}

void CXYPad::draw(CDrawContext* context) {
    float v = valueOf(verticalMember());
    float u = valueOf(horizontalMember());
    if (styleFlags & kXYPadVerticalReversed) v = 1.0f - v;
    if (styleFlags & kXYPadHorizontalReversed) u = 1.0f - u;
    const int y = positionAt(v, topLimit, bottomLimit);
    const int x = positionAt(u, leftLimit, rightLimit);
    const CRect handleRect(x, y, x + handleWidth, y + handleHeight);

    drawOffscreen(context, currentBackground(), kBlackCColor, [&](CDrawContext& surface) {
        if (CBitmap* handle = currentHandle()) {
            drawImage(surface, handle, handleRect, CPoint(), handleTransparent);
        }
    });
}

float CXYPad::valueAlong(int offset, int range, bool reversed) {
    // The range may be negative: offset -30 over range -120 still gives 0.25.
    const float value = range != 0 ? std::clamp(float(offset) / float(range), 0.0f, 1.0f) : 0.0f;
    return reversed ? 1.0f - value : value;
}

void CXYPad::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled()) {
        return;
    }
    if (isResetGesture(context->getMouseButtons())) {
        resetMembersToDefault(context);
        return;
    }
    // Any other press is an edit gesture, even one that never holds the left button.
    // The previous position starts off the pad, so the first pass tells the listener
    // about both axes.
    CPoint previous(0, 0);
    beginDrag();
    dragWhileLeftHeld(context, where, [&](int) {
        CControl* horizontal = horizontalMember();
        CControl* vertical = verticalMember();
        bool horizontalMoved = false;
        bool verticalMoved = false;
        if (where.x != previous.x && horizontal) {
            // The limits place the handle's left edge while the pointer holds its middle, hence
            // the half width. With size.left 100, leftLimit 5 and a handle 20 wide, x 145 gives
            // 30; over a range of 120 that is 0.25.
            horizontal->setValue(valueAlong(where.x - size.left - leftLimit - (handleWidth >> 1),
                                            rightLimit - leftLimit,
                                            styleFlags & kXYPadHorizontalReversed));
            horizontalMoved = true;
        }
        if (where.y != previous.y && vertical) {
            vertical->setValue(valueAlong(where.y - size.top - topLimit - (handleHeight >> 1),
                                          bottomLimit - topLimit,
                                          styleFlags & kXYPadVerticalReversed));
            verticalMoved = true;
        }
        // Both values are set before the single draw, so a diagonal move never shows the handle
        // with only one axis updated.
        if (horizontalMoved || verticalMoved) {
            draw(context);
            if (horizontalMoved) notifyMember(context, horizontal);
            if (verticalMoved) notifyMember(context, vertical);
        }
        previous = where;
    });
    endDrag();
}
