#include "controls/momentary_button.h"

namespace {

constexpr int kAnyButton = os::kButtonLeft | os::kButtonMiddle | os::kButtonRight;

}  // namespace

CMomentaryButton::CMomentaryButton(const CRect& size, CControlListener* listener, long tag,
                                   const MomentaryButtonSettings& settings)
    : CPluginControl(size, listener, tag,
                     {.background = settings.background,
                      .altBackground = settings.altBackground,
                      .bitmapOffset = settings.bitmapOffset}),
      pressedOffset(settings.pressedOffset) {}

void CMomentaryButton::draw(CDrawContext* context) {
    bounceValue();
    CPoint offset = bitmapOffset;
    if (value != 0.0f) {
        offset.y += pressedOffset;
    }
    if (CBitmap* bitmap = currentBackground()) {
        drawImage(*context, bitmap, size, offset, transparent);
    }
    setDirty(false);
}

bool CMomentaryButton::contains(const CPoint& where) const {
    return where.x >= size.left && where.x <= size.right && where.y >= size.top &&
           where.y <= size.bottom;
}

void CMomentaryButton::mouse(CDrawContext* context, CPoint& where) {
    const int buttons = context->getMouseButtons();
    // The reset works even on a button that takes no other input.
    if (isResetGesture(buttons)) {
        resetToDefault(context);
        return;
    }
    if (!getMouseEnabled() || !(buttons & os::kButtonLeft) || !frame) {
        return;
    }
    const float saved = value;
    const float pushed = saved == 0.0f ? 1.0f : 0.0f;
    if (context->mouseButtonsAlreadyUp()) {
        // The click was over before it was handled: it still pushes the button once.
        value = pushed;
        notifyListener(context);
    } else {
        // Pushed while the pointer is over the button; sliding off lets go.
        beginDrag();
        do {
            value = contains(where) ? pushed : saved;
            if (isDirty()) {
                notifyListener(context);
            }
            context->getMouseLocation(where);
            frame->idleStep();
        } while (context->getMouseButtons() & kAnyButton);
        endDrag();
    }
    value = 0.0f;
    notifyListener(context);
}
