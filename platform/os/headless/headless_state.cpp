// The scripted system that tests drive: one state per process.
#include <algorithm>
#include <cstdint>

#include "platform/os/headless.h"

namespace os::headless {

namespace {

State& theState() {
    static State s;
    return s;
}

// Fake handles are small numbers that no heap object can have, so they never
// collide with the handles of created windows.
uintptr_t& fakeHandleCounter() {
    static uintptr_t counter = 0;
    return counter;
}

}  // namespace

State& state() { return theState(); }

void reset() {
    theState() = State{};
    fakeHandleCounter() = 0;
}

WindowHandle addFakeWindow(WindowHandle parent, Size size, bool titleBar) {
    // The counter goes up first, so the handles run 0x110, 0x120 and on; a reset starts them at
    // 0x110 again, so a handle kept from before it may name a new window.
    auto handle = reinterpret_cast<WindowHandle>(0x100 + 0x10 * ++fakeHandleCounter());
    theState().fakeWindows.push_back({handle, parent, size, titleBar});
    return handle;
}

WindowRecord* lastWindow() {
    auto& windows = theState().windows;
    return windows.empty() ? nullptr : windows.back();
}

void press(WindowRecord* window, Point where, int buttons) {
    if (window == nullptr || window->events == nullptr) return;
    theState().pointerScreen = {window->origin.x + where.x, window->origin.y + where.y};
    // Captured by value, because a yielded press still uses these after this function has
    // returned. The HandledPointer is a local of the lambda, so it stays on the press's own stack
    // across yields.
    const auto handle = [source = window->pointerSource, events = window->events, where, buttons] {
        const HandledPointer handled(*source, HandledPointer::Kind::Press, where, buttons);
        events->onMouseDown(where, buttons);
    };
    // start gets a copy, so when it answers false, having run nothing, the press can still be
    // handled on the caller's stack.
    if (!(theState().pressesOnFibers && window->press->start(handle))) handle();
}

void wheel(WindowRecord* window, Point where, float distance, int buttons) {
    if (window == nullptr || window->events == nullptr) return;
    theState().pointerScreen = {window->origin.x + where.x, window->origin.y + where.y};
    const HandledPointer handled(*window->pointerSource, HandledPointer::Kind::Wheel, where, buttons);
    window->events->onWheel(where, distance, buttons);
}

void click(WindowRecord* window, Point where, int buttons) {
    if (window == nullptr) return;
    const int released = buttons & (kButtonLeft | kButtonMiddle | kButtonRight);
    // Queued before the press, whose handling may already read it. With only the left button in
    // buttons and nothing else pending, the reads answer left, left at the release point, then 0.
    window->pointerEvents.push_back({PointerEvent::Kind::Release, where, buttons & ~released, released});
    press(window, where, buttons);
}

}  // namespace os::headless
