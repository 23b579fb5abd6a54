// The system-wide answers of the scripted system: pointer, keys, focus, the window
// facts of the focus walk, menus, message boxes and the clock.
#include <algorithm>

#include "platform/os/headless.h"

namespace os {

namespace {

using headless::State;

const State::FakeWindow* findWindow(WindowHandle window) {
    const auto& windows = headless::state().fakeWindows;
    auto found = std::find_if(windows.begin(), windows.end(),
                              [window](const State::FakeWindow& w) { return w.handle == window; });
    return found == windows.end() ? nullptr : &*found;
}

// The window at the top of the fake tree that holds window.
WindowHandle topOf(WindowHandle window) {
    for (const State::FakeWindow* w = findWindow(window); w != nullptr; w = findWindow(w->parent)) {
        if (w->parent == nullptr || findWindow(w->parent) == nullptr) return w->handle;
    }
    return nullptr;
}

}  // namespace

int mouseButtons() {
    if (HandledPointer* handled = HandledPointer::current()) return handled->buttons();
    return headless::state().buttons;
}

bool mouseButtonsAlreadyUp() {
    if (HandledPointer* handled = HandledPointer::current()) return handled->buttonsAlreadyUp();
    return (mouseButtons() & (kButtonLeft | kButtonMiddle | kButtonRight)) == 0;
}

Point pointerScreenPosition() { return headless::state().pointerScreen; }

void setPointerScreenPosition(Point where) {
    State& s = headless::state();
    s.pointerScreen = where;
    s.pointerMoves.push_back(where);
}

void showPointer(bool visible) {
    State& s = headless::state();
    s.pointerVisible = visible;
    s.pointerShows.push_back(visible);
}

void noteArrowKeyPress(ArrowKey key) {
    const int index = static_cast<int>(key);
    if (index >= 0 && index < 4) headless::state().arrowPressed[index] = true;
}

bool arrowKeyState(ArrowKey key) {
    const int index = static_cast<int>(key);
    if (index < 0 || index > 3) return false;
    State& s = headless::state();
    const bool set = s.arrowDown[index] || s.arrowPressed[index];
    s.arrowPressed[index] = false;
    return set;
}

WindowHandle focusWindow() { return headless::state().focus; }

WindowHandle parentWindow(WindowHandle window) {
    const State::FakeWindow* w = findWindow(window);
    return w ? w->parent : nullptr;
}

bool hasTitleBar(WindowHandle window) {
    const State::FakeWindow* w = findWindow(window);
    return w && w->titleBar;
}

bool topLevelFocusCounts(WindowHandle window) {
    const State& s = headless::state();
    if (!s.focusOnTopLevels || window == nullptr || s.focus == nullptr) return false;
    const WindowHandle top = topOf(window);
    return s.focus == window || (top != nullptr && topOf(s.focus) == top);
}

Size windowSize(WindowHandle window) {
    const State::FakeWindow* w = findWindow(window);
    return w ? w->size : Size{};
}

int popupMenu(const MenuItem* items, int count, Point screenAnchor) {
    State& s = headless::state();
    headless::MenuRecord& record = s.menus.emplace_back();
    record.anchor = screenAnchor;
    for (int i = 0; items != nullptr && i < count; ++i) {
        record.items.push_back(items[i]);
        record.itemTexts.emplace_back(items[i].command != 0 && items[i].text ? items[i].text : "");
    }
    // The strings live in the record's own vector, which keeps their storage when
    // the list of records grows.
    for (size_t i = 0; i < record.items.size(); ++i) {
        record.items[i].text = record.itemTexts[i].c_str();
    }
    return s.menuAnswer;
}

void messageBox(const char* caption, const char* text) {
    headless::state().messageBoxes.push_back({caption ? caption : "", text ? text : ""});
}

uint32_t tickCount() { return headless::state().now; }

void sleepMilliseconds(int milliseconds) {
    State& s = headless::state();
    s.now += uint32_t(std::max(milliseconds, 0));
    // A copy, so that a hook that resets the state does not destroy itself mid-call.
    if (auto hook = s.onSleep) hook();
}

}  // namespace os
