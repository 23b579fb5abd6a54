/*
 * Maps a pointer or arrow key to one of n evenly spaced values and shows the matching frame of a
 * strip. Both switches share one drag loop and one drawing routine; they differ in the edge they
 * measure from, the pixel span they divide and the keys they accept. Position k is stored as k /
 * (n - 1), and shownFrame turns the value back into k.
 */
#include "controls/step_switch.h"

#include <cmath>

#include "controls/frame_strip.h"
#include "platform/gui/bitmap.h"

CHorizontalStepSwitch::CHorizontalStepSwitch(const CRect& size, CControlListener* listener,
                                             long tag, const StepSwitchSettings& settings)
    : CPluginControl(size, listener, tag,
                     {.background = settings.frameStrip,
                      .altBackground = settings.altFrameStrip,
                      .bitmapOffset = settings.bitmapOffset,
                      // One arrow key press moves one position; a switch with fewer than
                      // two positions has nowhere to step to.
                      .keySteps = settings.positionCount >= 2
                                      ? float(settings.positionCount - 1)
                                      : 0.0f}),
      frameHeight(settings.frameHeight),
      positionCount(settings.positionCount) {
    // A reset therefore returns to the first position.
    setDefaultValue(0.0f);
}

int CHorizontalStepSwitch::shownFrame() const {
    // Truncation keeps the lower position for values in between: with 5 positions, 0.6 gives 2.4
    // and so frame 2.
    return stripFrame(std::trunc(float(positionCount - 1) * value), positionCount);
}

void CHorizontalStepSwitch::draw(CDrawContext* context) {
    if (CBitmap* strip = currentBackground()) {
        drawImage(*context, strip, size, stripOffset(bitmapOffset, shownFrame(), frameHeight),
                  transparent);
    }
    setDirty(false);
}

// The template is defined here rather than in the header, which works because both callers are in
// this file.
template <typename Distance>
void CHorizontalStepSwitch::dragPositions(CDrawContext* context, CPoint& where, int span,
                                          Distance distance) {
    if (!getMouseEnabled()) {
        return;
    }
    // The whole button state is kept, since the loop below compares against it and not just
    // against the left button.
    const int pressButtons = context->getMouseButtons();
    if (isResetGesture(pressButtons)) {
        resetToDefault(context);
        return;
    }
    // Without positions or pixels to share them there is no position under the pointer.
    if (!(pressButtons & os::kButtonLeft) || positionCount < 2 || span <= 0 || !frame) {
        return;
    }
    const float positionsPerPixel = float(positionCount) / float(span);
    const float step = 1.0f / float(positionCount - 1);
    beginDrag();
    do {
        // With 5 positions over 100 pixels, a pointer at 47 gives 2.35, truncated to 2, and so
        // 0.5. At 100 the result is 5 * 0.25 = 1.25, which the upper limit brings back to 1.
        value = std::trunc(float(distance(where)) * positionsPerPixel) * step;
        // Left of the edge the truncation gives -0, which the host must not be sent.
        if (value <= 0.0f) value = 0.0f;
        if (value >= 1.0f) value = 1.0f;
        // A pass that leaves the control clean sends nothing, so holding the pointer still does
        // not repeat the notification.
        if (isDirty()) {
            notifyListener(context);
        }
        // The next pass works from this position. The test comes at the end, so even a very short
        // click sets a value once.
        context->getMouseLocation(where);
        frame->idleStep();
    } while (context->getMouseButtons() == pressButtons);
    endDrag();
}

void CHorizontalStepSwitch::mouse(CDrawContext* context, CPoint& where) {
    // The span is the strip's width, not the control's. Without a strip it is 0, and dragPositions
    // then handles the reset gesture but no drag.
    const int stripWidth = background ? background->getWidth() : 0;
    dragPositions(context, where, stripWidth, [this](const CPoint& p) { return p.x - size.left; });
}

void CHorizontalStepSwitch::onKey(int virtualKey, KeyModifiers) {
    if (virtualKey == kKeyLeft || virtualKey == kKeyRight) {
        keyStepsThenNotify(virtualKey == kKeyRight ? 1 : -1);
    }
}

void CVerticalStepSwitch::mouse(CDrawContext* context, CPoint& where) {
    // Measured upwards from the bottom edge over the height of one frame, so position 0 lies at
    // the bottom.
    dragPositions(context, where, frameHeight,
                  [this](const CPoint& p) { return size.bottom - p.y; });
}

void CVerticalStepSwitch::onKey(int virtualKey, KeyModifiers) {
    if (virtualKey == kKeyUp || virtualKey == kKeyDown) {
        keyStepsThenNotify(virtualKey == kKeyUp ? 1 : -1);
    }
}
