#include "platform/gui/view.h"

CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size), listener(listener), tag(tag) {
    setBackground(background);
}

void CControl::bounceValue() {
    if (value > vmax) value = vmax;
    if (value < vmin) value = vmin;
}

void CControl::setDirty(bool state) {
    dirty = state;
    // An old value of -1 differs from every value but -1 itself, which gets 0.
    oldValue = state ? (value == -1.0f ? 0.0f : -1.0f) : value;
}
