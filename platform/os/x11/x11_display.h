// What the X11 backend's parts share: the process's own display connection, a trap
// for errors about windows that are not ours, and the bookkeeping of the pointer.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/os/os.h"

namespace os::x11 {

// This process's connection, opened on first use and kept; null without a display.
Display* display();

// While alive, X errors on our connection are noted instead of ending the process,
// as Xlib's default handler would: a host's window can vanish at any time.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display);
    ~ErrorTrap();
    // Waits for the server's answers to everything sent so far.
    bool failed();

    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

private:
    Display* display;
};

// The ButtonBits word for an X event or pointer state mask.
int buttonBitsFromState(unsigned state);

// Notes a key press for arrowKeyState.
void noteKeyPress(XKeyEvent& event);

// The cursor a window of ours shows for a shape, and the one it shows while the
// pointer is hidden.
::Cursor shapeCursor(Display* display, os::Cursor shape);
::Cursor invisibleCursor(Display* display);

// The core font of our menus and message boxes, and a pixel value for a colour
// (0xRRGGBB) on the default colour map.
XFontStruct* coreFont(Display* display);
void selectCoreFont(Display* display, GC gc);
unsigned long pixelOf(Display* display, uint32_t rgb);

// Our child windows, so that hiding the pointer reaches all of them.
class PointerShapeOwner {
public:
    virtual void applyCursor(bool pointerVisible) = 0;

protected:
    ~PointerShapeOwner() = default;
};
void addPointerShapeOwner(PointerShapeOwner* owner);
void removePointerShapeOwner(PointerShapeOwner* owner);
bool pointerVisible();

}  // namespace os::x11
