// The window-system seam: everything the toolkit, the editor and the controls take
// from the operating system. One backend is linked into each program: Win32 (USER,
// GDI and KERNEL called directly), X11 (Xlib) or headless (scripted by tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace os {

// A native window: an HWND on Windows, an X11 Window id on Linux (as hosts pass it).
using WindowHandle = void*;

struct Point {
    int x = 0;
    int y = 0;
};

struct Size {
    int width = 0;
    int height = 0;
};

// The mouse buttons word, with the modifier keys held at the same moment.
enum ButtonBits : int {
    kButtonLeft = 1,
    kButtonMiddle = 2,
    kButtonRight = 4,
    kModifierShift = 8,
    kModifierControl = 16,
    kModifierAlt = 32,
};

enum class ArrowKey { Left, Right, Up, Down };

// Pointer shapes, numbered as the system cursors they stand for.
enum class Cursor : int {
    Arrow = 32512,
    SizeNorthSouth = 32645,
};

// What a child window reports to its owner. Calls arrive on the thread that runs
// ChildWindow::pumpEvents (or, on Windows, the thread that owns the window).
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // The window needs its pixels again.
    virtual void onPaint() = 0;
    // A button went down at a point in window pixels; buttons is the ButtonBits word.
    virtual void onMouseDown(Point where, int buttons) = 0;
    // The wheel turned by distance notches (positive away from the user).
    virtual void onWheel(Point where, float distance, int buttons) = 0;
};

// A child window of the host's window that shows a buffer of 32-bit pixels
// (0x00RRGGBB in native byte order).
class ChildWindow {
public:
    virtual ~ChildWindow() = default;
    virtual WindowHandle handle() const = 0;
    // Copies the given area of a pixel buffer of the window's size onto the screen now.
    // stride counts pixels (not bytes) from one row to the next; the area is clipped
    // to the window.
    virtual void present(const uint32_t* pixels, int stride, int left, int top, int width,
                         int height) = 0;
    // Asks for an onPaint call at the next pumpEvents.
    virtual void invalidate() = 0;
    // Handles whatever the window system has queued for this window: paint, presses,
    // wheel. Hosts differ in how (or whether) they deliver events to a plug-in, so
    // the toolkit calls this from its idle.
    virtual void pumpEvents() = 0;
    // The pointer in window pixels: while a press or wheel turn in this window is
    // handled, as of the event mouseButtons last answered; otherwise as it is now.
    virtual Point pointerPosition() const = 0;
    // The window's top left corner in screen pixels.
    virtual Point screenOrigin() const = 0;
    // The pointer shape while it is over this window; shown at once.
    virtual void setCursor(Cursor cursor) = 0;
    // Ends a press still being handled on its own stack (see yieldToHost): its reads
    // answer every button up from now on, and a press waiting for the next pump runs
    // to its end now. True when no press is under way any more; false from inside
    // the press, which then ends as it goes on, and for a press handled on the
    // host's own stack, which ends at its release.
    virtual bool finishPress() = 0;
};

// A press in one of our windows is handled on a stack of its own where the system
// allows it (always, but on the scripted system only when a test asks for it), so
// that a control's modal drag holds none of the host's calls. There, this hands the
// thread back to the code that pumped the window and returns when the window is
// pumped again, or at once when the press is being ended; true either way. Outside
// such a press: false at once.
bool yieldToHost();

// Creates a child window of parent; null when the window system refuses.
ChildWindow* createChildWindow(WindowHandle parent, int width, int height, WindowEvents* events);

// The mouse buttons and modifier keys (ButtonBits). While a press in one of our
// windows is handled: the press at the first call, then at each call the window's
// next pending pointer event in order, so that a click of any length is a press and
// then a release; with no event pending, and outside any handling, as they are now.
// While a wheel turn is handled: the turn's own word.
int mouseButtons();

// Whether the next mouseButtons call would answer every button up, without taking the
// event it would answer: a press that was over before it was handled finds its
// release here, though the next call answers the release point with the button down.
bool mouseButtonsAlreadyUp();

// The pointer in screen pixels, as it is now; moving it; hiding and showing it.
Point pointerScreenPosition();
void setPointerScreenPosition(Point where);
void showPointer(bool visible);

// Set when the key is down now or was pressed since the previous query of that key.
bool arrowKeyState(ArrowKey key);
// A press that reached the host instead of our window and that the host passed on:
// it counts as pressed since the previous query.
void noteArrowKeyPress(ArrowKey key);

// The window that has the keyboard focus (null for none of this process's displays),
// and the window facts the editor walks to find a frame's outer window.
WindowHandle focusWindow();
WindowHandle parentWindow(WindowHandle window);  // null at the top
bool hasTitleBar(WindowHandle window);
Size windowSize(WindowHandle window);
// Where the window system gives the keyboard focus to top-level windows (X11), hosts
// nest a plug-in's window in theirs and the focus stays above it, on the top-level
// window or on a hidden window of the toolkit inside it: true when the focus is on
// the window, on one of its ancestors, or anywhere else inside its top-level window.
// Always false on Windows, where the focus goes to the window that takes the keys.
bool topLevelFocusCounts(WindowHandle window);

struct MenuItem {
    int command = 0;            // 0: a separator line
    const char* text = nullptr;
    bool checked = false;
};

// Shows a popup menu modally with its left edge at screenAnchor.x, vertically centred
// on screenAnchor.y; answers the chosen command, 0 when nothing was chosen.
int popupMenu(const MenuItem* items, int count, Point screenAnchor);

// A modal message box with no owner window, the caption and one OK button.
void messageBox(const char* caption, const char* text);

// Milliseconds since some fixed moment; wraps like a 32-bit counter.
uint32_t tickCount();
void sleepMilliseconds(int milliseconds);

// The bytes of a BMP file stored in the program under a resource number; empty when
// there is none.
std::vector<uint8_t> loadBitmapResource(int resourceId);

}  // namespace os
