/*
 * Edits a curve whose points are each held twice: as a pair of parameter fractions and as the
 * pixel of the handle's top left corner. Parameter changes come in through setPointCoordinate,
 * which recomputes the pixel; mouse edits go the other way, from pixel to fractions to the group's
 * members, one member per coordinate. A coordinate of zero marks a point as absent. The first and
 * last points are pinned to the left and right edges, and those between them stay in order from
 * left to right during mouse edits, which begin and end by closing gaps in the slots.
 */
#include "controls/curve_editor.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/bitmap.h"

namespace {

int roundToPixel(double x) { return int(std::floor(x + 0.5)); }

// No present point can be mistaken for this after a move, because movePoint clamps pixels to zero
// and above.
const CPoint kAbsent(-1, -1);

// Every point is two parameters; no host offers more than a few thousand, and a
// layout word beyond that would only have the curve allocate without end.
constexpr int kMaxPointCount = 4096;

}  // namespace

// The vectors take their size from the clamped pointCount member and the half sizes from the
// handle sizes, so those members must be declared before the ones that use them.
CCurveEditor::CCurveEditor(const CRect& size, CControlListener* listener, long tag,
                           const CurveEditorSettings& settings)
    : CGroupControl(size, listener, tag, settings.look),
      pointCount(std::clamp(settings.pointCount, 0, kMaxPointCount)),
      groupNumber(settings.groupNumber),
      coordinates(size_t(this->pointCount) * 2, 0.0f),
      pixelPositions(size_t(this->pointCount), CPoint(0, 0)),
      handleWidth(settings.look.handleBitmap ? settings.look.handleBitmap->getWidth() : 1),
      handleHeight(settings.look.handleBitmap ? settings.look.handleBitmap->getHeight() : 1),
      halfWidth(handleWidth / 2),
      halfHeight(handleHeight / 2) {
    // Positions count the places for the handle's left or top edge at which the handle lies wholly
    // inside the area: 200 pixels with a handle of 11 give 190 positions, 0 to 189.
    const int areaWidth =
        settings.look.background ? settings.look.background->getWidth() : size.width();
    const int areaHeight =
        settings.look.background ? settings.look.background->getHeight() : size.height();
    // A handle larger than the area still has one position, never none.
    xPositions = std::max(areaWidth - handleWidth + 1, 1);
    yPositions = std::max(areaHeight - handleHeight + 1, 1);
    if (this->pointCount > 0) {
        // The first point sits on the left edge, the last on the right one.
        coordinates.front() = 1.0f / float(xPositions);
        coordinates[coordinates.size() - 2] = 1.0f;
    }
}

// Inverse of the arithmetic in movePoint. With 190 by 100 positions, x 0.5 becomes 95 - 1 = 94 and
// y 0.75 becomes 100 - 75 = 25; y grows upwards while pixels grow downwards.
CPoint CCurveEditor::pixelOf(float x, float y) const {
    x = drawnValue(x);
    y = drawnValue(y);
    if (x == 0.0f || y == 0.0f) {
        return kAbsent;
    }
    return CPoint(roundToPixel(double(xPositions) * x) - 1,
                  yPositions - roundToPixel(double(yPositions) * y));
}

void CCurveEditor::setPointCoordinate(long memberTag, float value) {
    // In 64 bits: tags far apart must not wrap into the curve's range.
    const int64_t index = int64_t(memberTag) - int64_t(tag);
    if (index < 0 || index >= int64_t(coordinates.size())) {
        return;
    }
    // The ends stay pinned whatever their x parameters say.
    if (index == 0) {
        // Lands on the left edge, since 1.01 rounds to 1 and pixelOf takes 1 away.
        value = 1.01f / float(xPositions);
    } else if (index == long(coordinates.size()) - 2) {
        value = 1.0f;
    }
    coordinates[size_t(index)] = value;
    // An even index is an x and the odd one after it the y. Both are read again, because a zero in
    // either makes the whole point absent.
    const size_t point = size_t(index / 2);
    pixelPositions[point] = pixelOf(coordinates[2 * point], coordinates[2 * point + 1]);
}

CControl* CCurveEditor::memberWithTag(int64_t memberTag) const {
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        if (link->memberControl()->getTag() == memberTag) {
            return link->memberControl();
        }
    }
    return nullptr;
}

// Members that already hold the value are not notified, so a drag along one axis reports only the
// coordinate that changes. A tag without a member is ignored.
void CCurveEditor::tellMember(CDrawContext* context, int64_t memberTag, float value) {
    CControl* member = memberWithTag(memberTag);
    if (member && member->getValue() != value) {
        member->setValue(value);
        notifyMember(context, member);
    }
}

// Returns the pixel really used, after clamping and pinning. The fractions never reach zero, which
// would mean absent: with 190 columns pixel 0 gives 1/190, and with 100 rows the lowest, 99, gives
// about 0.01.
CPoint CCurveEditor::movePoint(CDrawContext* context, int point, CPoint pixel) {
    pixel.x = std::clamp(pixel.x, 0, xPositions - 1);
    pixel.y = std::clamp(pixel.y, 0, yPositions - 1);
    float x = std::clamp(float(pixel.x + 1) / float(xPositions), 0.0f, 1.0f);
    const float y = std::clamp(1.0f - float(pixel.y) / float(yPositions), 0.0f, 1.0f);
    if (point == 0) {
        x = 1.01f / float(xPositions);
        pixel.x = 0;
    }
    if (point == pointCount - 1) {
        x = 1.0f;
        pixel.x = xPositions - 1;
    }
    coordinates[size_t(2 * point)] = x;
    coordinates[size_t(2 * point + 1)] = y;
    // The first point's x is no parameter anybody can change.
    if (point != 0) {
        tellMember(context, coordinateTag(point, 0), x);
    }
    tellMember(context, coordinateTag(point, 1), y);
    pixelPositions[size_t(point)] = pixel;
    return pixel;
}

void CCurveEditor::removePoint(CDrawContext* context, int point) {
    coordinates[size_t(2 * point)] = 0.0f;
    coordinates[size_t(2 * point + 1)] = 0.0f;
    tellMember(context, coordinateTag(point, 0), 0.0f);
    tellMember(context, coordinateTag(point, 1), 0.0f);
    pixelPositions[size_t(point)] = kAbsent;
}

// Moves present interior points down into the empty slots before them, keeping their order: with
// slots 1 and 4 in use, 4 moves to 2. The ends never take part.
void CCurveEditor::compact(CDrawContext* context) {
    for (int i = 1; i < pointCount - 1; ++i) {
        if (isPresent(i)) {
            continue;
        }
        int next = i + 1;
        while (next < pointCount - 1 && !isPresent(next)) {
            ++next;
        }
        if (next >= pointCount - 1) {
            return;
        }
        // The move must come first, as removing the point wipes the pixel it is moved to.
        movePoint(context, i, pixelPositions[size_t(next)]);
        removePoint(context, next);
    }
}

// Where handles overlap, the point with the lowest number is taken.
int CCurveEditor::pointAt(const CPoint& where) const {
    for (int i = 0; i < pointCount; ++i) {
        if (!isPresent(i)) {
            continue;
        }
        const int left = size.left + pixelPositions[size_t(i)].x;
        const int top = size.top + pixelPositions[size_t(i)].y;
        if (where.x >= left && where.x <= left + handleWidth - 1 && where.y >= top &&
            where.y <= top + handleHeight - 1) {
            return i;
        }
    }
    return -1;
}

// Opens a slot for a new point whose handle has its left edge at q, and returns its number, or -1
// when no slot is free or q falls on an edge column. It needs the slots compacted first. With
// points at 0, 40 and 80 and q 60, the one at 80 moves from slot 2 to 3 and 2 is returned. That
// slot keeps its old contents until the caller moves the point.
int CCurveEditor::insertAt(CDrawContext* context, int q) {
    int slot = 1;
    while (slot < pointCount - 1 && isPresent(slot)) {
        ++slot;
    }
    if (slot >= pointCount - 1 || q <= 0 || q >= xPositions - 1) {
        return -1;
    }
    int below = slot - 1;
    while (below > 0 && pixelPositions[size_t(below)].x > q) {
        --below;
    }
    const int inserted = below + 1;
    // Runs from the top down so that no point is overwritten before it has been copied.
    for (int i = slot - 1; i >= inserted; --i) {
        movePoint(context, i + 1, pixelPositions[size_t(i)]);
    }
    return inserted;
}

void CCurveEditor::draw(CDrawContext* context) {
    drawOffscreen(context, currentBackground(), kBlackCColor, [&](CDrawContext& surface) {
        if (pointCount == 0) {
            return;
        }
        const CPoint first = pixelPositions.front();
        if (first.x < 0 || first.x > xPositions || first.y < 0 || first.y > yPositions) {
            return;
        }
        CBitmap* handle = currentHandle();
        auto drawHandle = [&](const CPoint& p) {
            if (handle) {
                drawImage(surface, handle, CRect(p.x, p.y, p.x + handleWidth, p.y + handleHeight),
                          CPoint(), transparent);
            }
        };
        auto centre = [&](const CPoint& p) { return CPoint(p.x + halfWidth, p.y + halfHeight); };
        surface.setFrameColor(kBlackCColor);
        // Each handle is drawn after the lines that meet it, so it lies on top of them.
        CPoint previous = first;
        // Absent points are skipped, so a line joins the present neighbours on either side.
        for (int i = 1; i < pointCount; ++i) {
            if (!isPresent(i)) {
                continue;
            }
            const CPoint current = pixelPositions[size_t(i)];
            surface.drawLine(centre(previous), centre(current));
            drawHandle(previous);
            previous = current;
        }
        drawHandle(previous);
    });
}

void CCurveEditor::mouse(CDrawContext* context, CPoint& where) {
    const int buttons = context->getMouseButtons();
    if (!(buttons & os::kButtonLeft)) {
        return;
    }
    if (isResetGesture(buttons)) {
        for (CGroupMemberLink* link = members.next; link; link = link->next) {
            CControl* member = link->memberControl();
            const float before = member->getValue();
            member->setValue(member->getDefaultValue());
            if (before != member->getValue()) {
                notifyMember(context, member);
            }
        }
        return;
    }
    compact(context);

    int point = pointAt(where);
    // Distance from the handle's corner to the mouse, held through the drag so that a grabbed
    // handle does not jump. For a new point it stays at half the handle, which centres it under
    // the mouse.
    CPoint grab(halfWidth, halfHeight);
    if (point >= 0) {
        const CPoint corner = pixelPositions[size_t(point)];
        grab = CPoint(where.x - size.left - corner.x, where.y - size.top - corner.y);
    } else {
        // A click straight above or below a handle's centre is taken for a missed
        // handle, not for a new point.
        for (int i = 0; i < pointCount; ++i) {
            if (isPresent(i) && where.x == size.left + pixelPositions[size_t(i)].x + halfWidth) {
                return;
            }
        }
        point = insertAt(context, where.x - halfWidth - size.left);
        if (point < 0) {
            return;
        }
    }
    dragPoint(context, where, point, grab);

    // Dragging an interior point to either edge column is how it is deleted. The drag may have
    // removed others as well, so the slots are compacted afterwards.
    if (isInterior(point)) {
        const int x = pixelPositions[size_t(point)].x;
        if (x == 0 || x == xPositions - 1) {
            removePoint(context, point);
        }
    }
    compact(context);
}

// Slots are not renumbered while the button is held, so the numbers in the saved positions stay
// valid until the drag ends.
void CCurveEditor::dragPoint(CDrawContext* context, CPoint& where, int point, CPoint grab) {
    auto pixelUnder = [&](const CPoint& p) {
        return CPoint(p.x - size.left - grab.x, p.y - size.top - grab.y);
    };
    const int startX = movePoint(context, point, pixelUnder(where)).x;
    if (frame) {
        frame->idleStep();
    }
    // Where the points were when the drag began, to put back the ones it passes over
    // once it has left them again.
    const std::vector<CPoint> before = pixelPositions;
    beginDrag();
    CPoint previous = where;
    while (frame && (context->getMouseButtons() & os::kButtonLeft)) {
        context->getMouseLocation(where);
        if (where != previous) {
            previous = where;
            const int x = movePoint(context, point, pixelUnder(where)).x;
            // The span runs from the start of the drag, not from the last mouse position, so quick
            // jumps miss nothing. Starting at 50, a move to 90 removes a point at 70; going back
            // to 60 restores it at its saved pixel.
            const int low = std::min(startX, x);
            const int high = std::max(startX, x);
            for (int i = 1; i < pointCount - 1; ++i) {
                if (i == point || before[size_t(i)].x == -1) {
                    continue;
                }
                const bool passed = before[size_t(i)].x >= low && before[size_t(i)].x <= high;
                if (passed && isPresent(i)) {
                    removePoint(context, i);
                } else if (!passed && !isPresent(i)) {
                    movePoint(context, i, before[size_t(i)]);
                }
            }
            draw(context);
        }
        frame->idleStep();
    }
    endDrag();
}
