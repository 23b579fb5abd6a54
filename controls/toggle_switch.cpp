/*
 * Keeps a value of 0 or 1 that a click flips and an arrow key sets, and shows one half of a
 * stacked bitmap for it. The style bits reverse which half is shown and which keys set 1, but a
 * click flips the same way in both cases.
 */
#include "controls/toggle_switch.h"

#include <cmath>

#include "platform/gui/bitmap.h"

namespace {

// A value counts as on when its integer part is not 0, so 0.5 is off.
bool truncatesToOn(float value) { return std::trunc(value) != 0.0f; }

}  // namespace

CToggleSwitch::CToggleSwitch(const CRect& size, CControlListener* listener, long tag,
                             const ToggleSwitchSettings& settings)
    : CPluginControl(size, listener, tag,
                     {.background = settings.background,
                      .altBackground = settings.altBackground,
                      .styleFlags = settings.styleFlags,
                      .keySteps = 1.0f}) {}

bool CToggleSwitch::showsUpperHalf() const {
    // The two tests differ between 0 and 1: 0.5 is neither exactly 0 nor truncated to on, so it
    // shows the lower half in either polarity.
    return isReversed() ? truncatesToOn(value) : value == 0.0f;
}

void CToggleSwitch::draw(CDrawContext* context) {
    if (CBitmap* bitmap = currentBackground()) {
        // For a bitmap 48 pixels high, the lower half starts at 24.
        const CPoint offset(0, showsUpperHalf() ? 0 : bitmap->getHeight() / 2);
        drawImage(*context, bitmap, size, offset, transparent);
    }
    setDirty(false);
}

void CToggleSwitch::mouse(CDrawContext* context, CPoint&) {
    if (!getMouseEnabled()) {
        return;
    }
    const int buttons = context->getMouseButtons();
    if (isResetGesture(buttons)) {
        resetToDefault(context);
        return;
    }
    if (!(buttons & os::kButtonLeft)) {
        return;
    }
    // One flip per press, however long the button is held.
    value = truncatesToOn(value) ? 0.0f : 1.0f;
    // The new state is painted and reported before the wait for the release, so neither is held up
    // by a long press.
    draw(context);
    notifyListener(context);
    holdUntilReleased(context);
}

void CToggleSwitch::onKey(int virtualKey, KeyModifiers) {
    // Left unset because each branch below either assigns it or returns.
    bool setsOne;
    if (virtualKey == kKeyLeft || virtualKey == kKeyDown) {
        setsOne = isReversed();
    } else if (virtualKey == kKeyUp || virtualKey == kKeyRight) {
        setsOne = !isReversed();
    } else {
        return;
    }
    // The key fixes the state instead of flipping it, so pressing it again stores the same value.
    value = setsOne ? 1.0f : 0.0f;
    notifyIfChanged(nullptr);
}
