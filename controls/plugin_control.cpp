/*
 * Gives the controls their common machinery: references on the bitmaps, the choice between normal
 * and alternate look, arrow-key stepping, listener calls and the bracket around a mouse drag. A
 * key press becomes a signed step count, each step changes and bounds the value, and one
 * comparison at the end decides whether the listener is told. A drag opens with the frame's drag
 * flag and an edit on the tag, and must be closed by the matching call.
 */
#include "controls/plugin_control.h"

#include <cmath>
#include <cstdlib>

#include "platform/gui/bitmap.h"

namespace {

void retainIfPresent(CBitmap* bitmap) {
    if (bitmap) {
        bitmap->retain();
    }
}

void releaseIfPresent(CBitmap* bitmap) {
    if (bitmap) {
        bitmap->release();
    }
}

}  // namespace

// Up and right count as positive on either axis; the axis only decides which pair moves by two.
// For a vertical control, up gives 1 and right gives 2.
int arrowKeyStepCount(int virtualKey, ControlAxis axis) {
    const int along = 1;
    const int across = 2;
    const bool vertical = axis == ControlAxis::Vertical;
    switch (virtualKey) {
        case kKeyUp:
            return vertical ? along : across;
        case kKeyDown:
            return vertical ? -along : -across;
        case kKeyRight:
            return vertical ? across : along;
        case kKeyLeft:
            return vertical ? -across : -along;
        default:
            return 0;
    }
}

CPluginControl::CPluginControl(const CRect& size, CControlListener* listener, long tag,
                               const ControlSettings& settings)
    : CControl(size, listener, tag, settings.background),
      altBackground(settings.altBackground),
      handleBitmap(settings.handleBitmap),
      altHandleBitmap(settings.altHandleBitmap),
      extraBitmap(settings.extraBitmap),
      bitmapOffset(settings.bitmapOffset),
      drawOrigin(settings.drawOrigin),
      handleTransparent(settings.handleTransparent),
      styleFlags(settings.styleFlags),
      keySteps(settings.keySteps),
      stepArgument(settings.stepArgument),
      wantsTick(settings.wantsTick) {
    transparent = settings.transparentDrawing;
    // The background goes to the base constructor instead and takes no reference here. A bitmap
    // passed in two of these slots gets two references, which the destructor gives back slot by
    // slot.
    retainIfPresent(altBackground);
    retainIfPresent(handleBitmap);
    retainIfPresent(altHandleBitmap);
    retainIfPresent(extraBitmap);
}

CPluginControl::~CPluginControl() {
    releaseIfPresent(altBackground);
    releaseIfPresent(handleBitmap);
    releaseIfPresent(altHandleBitmap);
    releaseIfPresent(extraBitmap);
}

void CPluginControl::onKey(int, KeyModifiers) {}

// A new look is a redraw, not a new value: the value last drawn stays as it was, so a
// drag that the pointer's arrival interrupts (and a group's members) see no change.
void CPluginControl::highlightOn() {
    if (!highlighted) {
        highlighted = true;
        CView::setDirty(true);
    }
}

void CPluginControl::highlightOff() {
    if (highlighted) {
        highlighted = false;
        CView::setDirty(true);
    }
}

void CPluginControl::hoverOn() {
    hovered = true;
    CView::setDirty(true);
}

void CPluginControl::hoverOff() {
    hovered = false;
    CView::setDirty(true);
}

bool CPluginControl::isResetGesture(int buttons) {
    // Compared for equality, not as a mask, so a further button or modifier makes it an ordinary
    // click.
    return buttons == (os::kButtonLeft | os::kModifierControl);
}

CBitmap* CPluginControl::currentBackground() const {
    return altBackground && highlighted ? altBackground : background;
}

CBitmap* CPluginControl::currentHandle() const {
    return altHandleBitmap && highlighted ? altHandleBitmap : handleBitmap;
}

void CPluginControl::resetToDefault(CDrawContext* context) {
    // A negative tag marks a control bound to no parameter, which the reset leaves alone. A value
    // already at its default causes no notification.
    if (tag >= 0 && getValue() != getDefaultValue()) {
        setValue(getDefaultValue());
        notifyListener(context);
    }
}

bool CPluginControl::keySteppingEnabled() const {
    // The zero test also protects the built-in rule in keyStep, which divides by the step count.
    return (styleFlags & (kStyleInputOff | kStyleKeySteppingOff)) == 0 && keySteps != 0.0f;
}

void CPluginControl::keyStep(float direction) {
    if (!keySteppingEnabled()) {
        return;
    }
    if (stepFunction) {
        value = stepFunction(direction, value, keySteps, stepArgument);
    } else {
        // Rounds to the nearest step before moving, so a value between steps lands on the grid.
        // With 10 steps, 0.34 becomes step 3 and moves up to 0.4.
        value = float((std::floor(double(keySteps) * value + 0.5) + direction) / keySteps);
    }
    // A step taken at either end would leave the range, whichever rule produced it, so the value
    // is bounded after every step.
    bounceValue();
}

void CPluginControl::keyStepsThenNotify(int count) {
    const float direction = count < 0 ? -1.0f : 1.0f;
    for (int i = 0; i < std::abs(count); ++i) {
        keyStep(direction);
    }
    // Keys arrive without a drawing context, so the listener gets null for it.
    notifyIfChanged(nullptr);
}

void CPluginControl::notifyIfChanged(CDrawContext* context) {
    if (getOldValue() != getValue()) {
        notifyListener(context);
    }
}

void CPluginControl::notifyListener(CDrawContext* context) {
    if (listener) {
        listener->valueChanged(context, this);
    }
}

void CPluginControl::beginDrag() {
    if (frame) {
        frame->setMouseDragActive(true);
        frame->beginEdit(tag);
    }
}

void CPluginControl::holdUntilReleased(CDrawContext* context) {
    if (!frame) {
        return;
    }
    // Sets only the drag flag and opens no edit, unlike beginDrag. The idle steps keep the frame
    // running while this loop holds on to the mouse.
    frame->setMouseDragActive(true);
    while (context->getMouseButtons() & os::kButtonLeft) {
        frame->idleStep();
    }
    frame->setMouseDragActive(false);
}

void CPluginControl::drawImage(CDrawContext& surface, CBitmap* image, const CRect& rect,
                               const CPoint& offset, bool transparently) {
    if (transparently) {
        image->drawTransparent(&surface, rect, offset);
    } else {
        image->draw(&surface, rect, offset);
    }
}

void CPluginControl::endDrag() {
    // Undoes beginDrag for the same frame and tag; leaving it out would keep both the drag flag
    // and the edit open.
    if (frame) {
        frame->setMouseDragActive(false);
        frame->endEdit(tag);
    }
}
