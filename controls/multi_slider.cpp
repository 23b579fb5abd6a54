/*
 * Places one handle for each group member along a horizontal track and lets the left button drag a
 * handle between its neighbours. A single conversion from value to pixels serves drawing, hit
 * testing and the drag limits, so a press finds the handle where it was drawn. Drawing works in
 * control-local pixels, while the mouse code adds the control's own left and top edges. A drag
 * turns the pointer back into a value, redraws at once and then notifies for the member that
 * moved.
 */
#include "controls/multi_slider.h"

#include <cmath>

#include "platform/gui/bitmap.h"

CMultiSlider::CMultiSlider(const CRect& size, CControlListener* listener, long tag,
                           const MultiSliderSettings& settings)
    : CGroupControl(size, listener, tag, settings.look),
      handleWidth(settings.look.handleBitmap ? settings.look.handleBitmap->getWidth() : 1),
      handleHeight(settings.look.handleBitmap ? settings.look.handleBitmap->getHeight() : 1),
      trackStart(settings.trackStart),
      trackEnd(settings.trackEnd),
      controlWidth(size.width()),
      controlHeight(size.height()),
      trackLength(float(settings.trackEnd - settings.trackStart)) {}

int CMultiSlider::trackPosition(const CControl* member) const {
    // The value is brought into 0 to 1 first, so a handle stays on the track whatever the host
    // stored. With a track length of 100 and a value of 0.25, the position is 25 if value 0 is at
    // the start and 75 otherwise.
    const float value = drawnValue(member->getValue());
    const float p = (styleFlags & kMultiSliderZeroAtStart) ? value : 1.0f - value;
    return int(std::floor(double(p) * trackLength + 0.5));
}

void CMultiSlider::draw(CDrawContext* context) {
    drawOffscreen(context, currentBackground(), kBlackCColor, [&](CDrawContext& surface) {
        CBitmap* handle = currentHandle();
        if (!handle) {
            return;
        }
        for (CGroupMemberLink* link = members.next; link; link = link->next) {
            const int left = drawOrigin.x + trackStart + trackPosition(link->memberControl());
            const CRect rect(left, drawOrigin.y, left + handleWidth, drawOrigin.y + handleHeight);
            drawImage(surface, handle, rect, CPoint(), handleTransparent);
        }
    });
}

CGroupMemberLink* CMultiSlider::handleAt(const CPoint& where) const {
    const int top = size.top + drawOrigin.y;
    if (where.y < top || where.y > top + controlHeight) {
        return nullptr;
    }
    // The search goes on after a hit because later members are drawn over earlier ones, so the
    // last match is the handle on top.
    CGroupMemberLink* hit = nullptr;
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        const int left =
            size.left + drawOrigin.x + trackStart + trackPosition(link->memberControl());
        if (where.x >= left && where.x <= left + handleWidth) {
            hit = link;
        }
    }
    return hit;
}

void CMultiSlider::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled()) {
        return;
    }
    const int buttons = context->getMouseButtons();
    if (isResetGesture(buttons) && members.next) {
        resetMembersToDefault(context);
        return;
    }
    // Without a track there is no position to map to a value.
    if (!(buttons & os::kButtonLeft) || trackLength == 0.0f) {
        return;
    }
    CGroupMemberLink* grabbed = handleAt(where);
    if (!grabbed) {
        return;
    }
    CControl* member = grabbed->memberControl();
    // Keeps the pointer's distance from the handle's left edge, so the handle does not jump when
    // pressed. Pressed 4 pixels in, it keeps those 4 pixels under the pointer throughout the drag.
    const int grab = where.x - (size.left + drawOrigin.x + trackStart + trackPosition(member));

    // The handle may cover one pixel column of its left neighbour and stops three
    // pixels short of its right neighbour.
    CGroupMemberLink* leftNeighbour = grabbed->previous != &members ? grabbed->previous : nullptr;
    CGroupMemberLink* rightNeighbour = grabbed->next;
    // Both limits are fixed at the press. With neighbours at 20 and 60 and a handle 10 wide, the
    // position can run from 29 to 47.
    const int low =
        leftNeighbour ? trackPosition(leftNeighbour->memberControl()) + handleWidth - 1 : 0;
    const int high = rightNeighbour
                         ? trackPosition(rightNeighbour->memberControl()) - handleWidth - 3
                         : trackEnd - trackStart;

    beginDrag();
    dragWhileLeftHeld(context, where, [&](int) {
        int position = where.x - size.left - drawOrigin.x - trackStart - grab;
        if (position < low) position = low;
        // Where the limits cross, the upper one wins.
        if (position > high) position = high;
        const float fraction = float(position) / trackLength;
        member->setValue((styleFlags & kMultiSliderDragOneAtStart) ? 1.0f - fraction : fraction);
        if (memberChanged(member)) {
            draw(context);
            notifyMember(context, member);
        }
    });
    endDrag();
}
