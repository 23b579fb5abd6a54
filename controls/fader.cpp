/*
 * Turns a value into a handle position when drawing, and a pointer position back into a value when
 * dragging. draw works in control pixels and then stores where the handle landed in frame
 * coordinates; grabReference tests a press against that stored position, so a grab refers to the
 * last drawing. The same code serves both axes through along and across.
 */
#include "controls/fader.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/bitmap.h"

// The two offsets are in control pixels: with the leading edge at 100, start 110, end 210 and a
// handle of 20, startOffset is 10 and endLimit 130. Until the first draw the handle counts as
// being at the end position.
template <ControlAxis axis>
CFader<axis>::CFader(const CRect& size, CControlListener* listener, long tag,
                     const FaderSettings& settings)
    : CPluginControl(size, listener, tag, settings.look),
      handleWidth(settings.look.handleBitmap ? settings.look.handleBitmap->getWidth() : 1),
      handleHeight(settings.look.handleBitmap ? settings.look.handleBitmap->getHeight() : 1),
      startPosition(settings.startPosition),
      endPosition(settings.endPosition),
      handlePosition(settings.endPosition),
      startOffset(settings.startPosition - leadingEdge()),
      endLimit(settings.endPosition - leadingEdge() + handleAlong()),
      controlWidth(size.width()),
      controlHeight(size.height()) {}

template <ControlAxis axis>
float CFader<axis>::drawnFraction() const {
    const uint32_t zeroAtStart =
        axis == ControlAxis::Vertical ? kFaderVerticalZeroAtStart : kFaderHorizontalZeroAtStart;
    // Hosts may store any float: the handle stays on the track, at the nearer end for
    // a value beyond it and where 0 is for one that is no number.
    const float drawn = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    // With the bit set, 0.25 is drawn a quarter of the way along; without it, three quarters.
    return (styleFlags & zeroAtStart) ? drawn : 1.0f - drawn;
}

template <ControlAxis axis>
void CFader<axis>::draw(CDrawContext* context) {
    // Rounds to the nearest pixel: a track of 100, a fraction of 0.25 and a startOffset of 10 give
    // 25 + 10 = 35 while drawOrigin is 0.
    int leading = int(std::floor(double(trackLength()) * drawnFraction() + 0.5)) +
                  along(drawOrigin) + startOffset;
    if (leading < startOffset) {
        leading = startOffset;
    }
    int trailing = leading + handleAlong();
    // The rectangle is cut at the track's end rather than moved back, so it may be shorter than
    // the handle.
    if (trailing > endLimit) {
        trailing = endLimit;
    }
    const int sideStart = across(drawOrigin);
    const int sideEnd = sideStart + handleAcross();
    const CRect handleRect = axis == ControlAxis::Vertical
                                 ? CRect(sideStart, leading, sideEnd, trailing)
                                 : CRect(leading, sideStart, trailing, sideEnd);

    drawOffscreen(context, currentBackground(), kBlackCColor, [&](CDrawContext& surface) {
        if (CBitmap* handle = currentHandle()) {
            if (handleTransparent) {
                handle->drawTransparent(&surface, handleRect);
            } else {
                handle->draw(&surface, handleRect);
            }
        }
    });
    // Back to frame coordinates, in which grabReference compares the press.
    handlePosition = leadingEdge() + leading;
}

template <ControlAxis axis>
bool CFader<axis>::grabReference(const CPoint& press, int& reference) const {
    // Any press is accepted here. A handle of 20 on a track from 110 gives 119, which puts the
    // pointer near the handle's middle.
    if (centreOnClick) {
        reference = startPosition + handleAlong() / 2 - 1;
        return true;
    }
    const int pressAlong = along(press);
    const int pressAcross = across(press);
    const int sideStart = sideEdge() + across(drawOrigin);
    // Both edges count as inside. A handle at 135 pressed at 140 passes and gives 110 + 5 = 115,
    // which the drag maps to 25/100 of the track, the place where the handle already is.
    if (pressAlong < handlePosition || pressAlong > handlePosition + handleAlong() ||
        pressAcross < sideStart || pressAcross > sideStart + handleAcross()) {
        return false;
    }
    // The handle keeps the point where it was grabbed under the pointer.
    reference = startPosition + (pressAlong - handlePosition);
    return true;
}

template <ControlAxis axis>
void CFader<axis>::mouse(CDrawContext* context, CPoint& where) {
    if (!getMouseEnabled()) {
        return;
    }
    const int pressButtons = context->getMouseButtons();
    if (isResetGesture(pressButtons)) {
        resetToDefault(context);
        return;
    }
    // Without a track there is no position to map to a value.
    if (!(pressButtons & os::kButtonLeft) || trackLength() <= 0) {
        return;
    }
    int reference = 0;
    if (!grabReference(where, reference)) {
        return;
    }

    // While Shift is held the value moves from the anchor at a fraction of the
    // pointer's speed; without Shift the anchor follows the value, so releasing
    // Shift puts the value back under the pointer.
    float anchor = value;
    int previousButtons = pressButtons;
    beginDrag();
    dragWhileLeftHeld(context, where, [&](int buttons) {
        const bool fine = buttons & os::kModifierShift;
        // Catches Shift going down during the drag. The anchor then stays put, so fine movement is
        // measured from one place and does not compound.
        if (buttons != previousButtons && fine) {
            previousButtons = buttons;
            anchor = value;
        } else if (!fine) {
            anchor = value;
        }
        float newValue = float(along(where) - reference) / float(trackLength());
        // The drag direction has its own bit, apart from those drawnFraction reads; the two must
        // agree for the handle to follow the pointer.
        if (styleFlags & kFaderDragOneAtStart) {
            newValue = 1.0f - newValue;
        }
        if (fine) {
            // From an anchor of 0.5, a pointer at 0.7 and a divisor of 10 give 0.52.
            newValue = anchor + (newValue - anchor) / fineDivisor;
        }
        value = newValue;
        bounceValue();
        if (isDirty()) {
            notifyListener(context);
        }
    });
    endDrag();
}

template <ControlAxis axis>
bool CFader<axis>::onWheel(CDrawContext* context, const CPoint&, float distance) {
    if (!getMouseEnabled()) {
        return false;
    }
    // Shift is a fixed tenth here; fineDivisor applies to drags only.
    const float fine = (context->getMouseButtons() & os::kModifierShift) ? 0.1f : 1.0f;
    value += distance * getWheelInc() * fine;
    bounceValue();
    if (isDirty()) {
        notifyListener(context);
    }
    return true;
}

template <ControlAxis axis>
void CFader<axis>::onKey(int virtualKey, KeyModifiers) {
    // A count of zero leaves the value alone. The modifiers are not used, so Shift makes no finer
    // steps.
    if (const int count = arrowKeyStepCount(virtualKey, axis)) {
        keyStepsThenNotify(count);
    }
}

// The header declares these instantiations extern and the member bodies are only here, so without
// these lines the two fader classes would not link.
template class CFader<ControlAxis::Vertical>;
template class CFader<ControlAxis::Horizontal>;
