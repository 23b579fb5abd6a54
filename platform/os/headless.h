// The headless backend's controls for tests: the pointer, buttons, keys, focus and
// clock are set by the test; message boxes, pointer shapes, pointer moves and menus
// are recorded. Everything runs on the calling thread.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/os/os.h"
#include "platform/os/common/pointer_events.h"
#include "platform/os/common/press_fiber.h"

namespace os::headless {

struct MessageBoxRecord {
    std::string caption;
    std::string text;
};

struct MenuRecord {
    std::vector<MenuItem> items;         // text points into itemTexts of this record
    std::vector<std::string> itemTexts;  // one per item, empty for separators
    Point anchor;
};

// A window created through createChildWindow: its size, its parent and its pixels
// as last presented.
struct WindowRecord {
    WindowHandle handle = nullptr;
    WindowHandle parent = nullptr;
    Size size;
    std::vector<uint32_t> pixels;  // width * height, as presented
    Cursor cursor = Cursor::Arrow;
    WindowEvents* events = nullptr;
    Point origin;         // top left corner on the screen; tests may move it
    bool invalid = false; // invalidate() was called and no pumpEvents has painted yet
    // Pointer events the system holds for the window, oldest first (Motion, Press or
    // Release): the reads during a press's handling take them; a pump outside one
    // drops them.
    std::deque<PointerEvent> pointerEvents;
    PointerEventSource* pointerSource = nullptr;
    PressFiber* press = nullptr;  // used while the state says pressesOnFibers
};

struct State {
    // Scripted input.
    Point pointerScreen;      // the pointer on the screen
    int buttons = 0;          // ButtonBits
    bool arrowDown[4] = {};   // indexed by ArrowKey
    bool arrowPressed[4] = {};// pressed since the last query; cleared by the query
    WindowHandle focus = nullptr;
    bool focusOnTopLevels = false;  // topLevelFocusCounts acts as on X11
    uint32_t now = 0;         // tickCount(); sleepMilliseconds advances it
    int menuAnswer = 0;       // what the next popupMenu answers
    bool pointerVisible = true;
    bool refuseWindows = false;  // createChildWindow answers null, as a failing system
    // Presses are handled on stacks of their own, as on the real systems: a drag then
    // goes on at each pump of its window. Off, a press runs to its end inside press().
    bool pressesOnFibers = false;

    // Windows the test made up for the focus walk (created windows are added too).
    struct FakeWindow {
        WindowHandle handle;
        WindowHandle parent;
        Size size;
        bool titleBar;
    };
    std::vector<FakeWindow> fakeWindows;

    // Records.
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<MenuRecord> menus;
    std::vector<Point> pointerMoves;
    std::vector<bool> pointerShows;      // each showPointer call's argument, in order
    std::vector<Cursor> cursorChanges;
    std::vector<WindowRecord*> windows;  // live child windows, oldest first

    // Called by sleepMilliseconds after it advanced the clock, so a test can script
    // what happens during a modal loop (move the pointer, release the button).
    std::function<void()> onSleep;
};

// The one state of this process's headless system.
State& state();
// Back to the initial state; live child windows are forgotten, not destroyed.
void reset();
// Adds a window for the focus walk and answers its handle.
WindowHandle addFakeWindow(WindowHandle parent, Size size, bool titleBar);
// The window that createChildWindow made last, or null.
WindowRecord* lastWindow();
// Delivers a press or a wheel turn to a child window as the window system would:
// the pointer is put at the point first (where is in window pixels). During the
// handling the reads answer the event, then the window's pending pointer events,
// then the scripted live state. With pressesOnFibers a drag returns from here at its
// first idle step and goes on at each pumpEvents of the window.
void press(WindowRecord* window, Point where, int buttons);
void wheel(WindowRecord* window, Point where, float distance, int buttons);
// A click that is over before it is handled: the live buttons are left as they
// are, the release waits among the pending events, then the press is delivered.
void click(WindowRecord* window, Point where, int buttons);

}  // namespace os::headless
