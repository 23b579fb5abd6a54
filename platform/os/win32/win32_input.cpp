// Pointer and keyboard state, the focus and the window facts of the focus walk.
#include <windows.h>

#include <atomic>

#include "platform/os/common/pointer_events.h"
#include "platform/os/os.h"
#include "platform/os/win32/win32_input.h"

namespace os {

namespace win32 {

int liveButtons() {
    const bool down[3] = {(GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0,
                          (GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0,
                          (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0};
    // The virtual button codes name physical buttons; with swapped buttons the
    // right one is the primary.
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    int bits = 0;
    // Swapped with the physical right button held, down[2] yields kButtonLeft, which agrees with
    // the button messages Windows sends.
    if (swapped ? down[2] : down[0]) bits |= kButtonLeft;
    if (down[1]) bits |= kButtonMiddle;
    if (swapped ? down[0] : down[2]) bits |= kButtonRight;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) bits |= kModifierShift;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000) bits |= kModifierControl;
    if (GetAsyncKeyState(VK_MENU) & 0x8000) bits |= kModifierAlt;
    return bits;
}

}  // namespace win32

// During handling this can consume a pending event, so two calls in a row may answer differently;
// keep the result rather than asking again.
int mouseButtons() {
    if (HandledPointer* handled = HandledPointer::current()) return handled->buttons();
    return win32::liveButtons();
}

// The handled case must not go through mouseButtons, which would take the event. The fallback may,
// as nothing is being handled then; masking drops modifiers, so Shift alone (8) still counts as
// up.
bool mouseButtonsAlreadyUp() {
    if (HandledPointer* handled = HandledPointer::current()) return handled->buttonsAlreadyUp();
    return (mouseButtons() & (kButtonLeft | kButtonMiddle | kButtonRight)) == 0;
}

Point pointerScreenPosition() {
    POINT p{};
    GetCursorPos(&p);
    return {int(p.x), int(p.y)};
}

void setPointerScreenPosition(Point where) { SetCursorPos(where.x, where.y); }

// ShowCursor moves a display counter by one per call, so each hide needs its own matching show.
void showPointer(bool visible) { ShowCursor(visible ? TRUE : FALSE); }

namespace {

// Presses that the host forwarded since each key's last query.
std::atomic<bool> forwardedPress[4];

}  // namespace

void noteArrowKeyPress(ArrowKey key) {
    const int index = static_cast<int>(key);
    if (index >= 0 && index < 4) forwardedPress[index] = true;
}

bool arrowKeyState(ArrowKey key) {
    static constexpr int kVirtualKeys[4] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};  // ArrowKey order
    const int index = static_cast<int>(key);
    if (index < 0 || index > 3) return false;
    // Bit 15: down now; bit 0: pressed since the previous query.
    const bool state = (GetAsyncKeyState(kVirtualKeys[index]) & 0x8001) != 0;
    // The exchange stands first because a true state would short-circuit past it, leaving the
    // forwarded press to be reported again by the next query.
    return forwardedPress[index].exchange(false) || state;
}

WindowHandle focusWindow() { return GetFocus(); }

WindowHandle parentWindow(WindowHandle window) {
    // GetParent answers the owner for an owned popup window, so a walk upwards can pass from a
    // popup to its owner.
    return window ? GetParent(static_cast<HWND>(window)) : nullptr;
}

bool hasTitleBar(WindowHandle window) {
    if (window == nullptr || !IsWindow(static_cast<HWND>(window))) return false;
    // WS_CAPTION is two bits, one of them WS_BORDER, so a nonzero test would accept a window with
    // just a border.
    return (GetWindowLongA(static_cast<HWND>(window), GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
}

bool topLevelFocusCounts(WindowHandle) { return false; }

Size windowSize(WindowHandle window) {
    RECT r{};
    // This is the outer rectangle, title bar and borders included; a failed query gives 0 by 0.
    if (window == nullptr || !GetWindowRect(static_cast<HWND>(window), &r)) return {};
    return {int(r.right - r.left), int(r.bottom - r.top)};
}

uint32_t tickCount() { return GetTickCount(); }

// A negative value cast to DWORD would be a huge wait, and -1 would be INFINITE, so it becomes 0.
void sleepMilliseconds(int milliseconds) { Sleep(DWORD(milliseconds > 0 ? milliseconds : 0)); }

}  // namespace os
