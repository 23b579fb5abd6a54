// What the X11 backend's parts share: the process's own display connection, a check
// of whether requests failed, and the bookkeeping of the pointer.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>

#include "platform/os/os.h"

namespace os::x11 {

// This process's connection while a DisplayHold keeps it open; null before the first
// hold, after the last one, and without a display. The first hold opens it and the
// last one closes it (or the library's unloading does): an X server takes only so
// many clients, and a host loads, opens and unloads plug-ins many times in one run.
// A host's window can vanish at any time, and ours with it: every error the server
// reports on this connection is noted and goes no further, neither to Xlib's default
// handler, which would end the host's process, nor to the host's own handler, which
// stays installed as the host left it.
Display* display();

// Keeps the connection open for as long as it lives; our windows, menus and message
// boxes each hold one.
class DisplayHold {
public:
    DisplayHold();
    ~DisplayHold();
    DisplayHold(const DisplayHold&) = delete;
    DisplayHold& operator=(const DisplayHold&) = delete;
    // Null without a display.
    Display* display() const { return held; }

private:
    Display* held;
};

// Makes a connection's errors stop at us, as display() has it for ours, and starts
// its record of failed requests afresh: a new connection numbers its requests from 1.
void keepErrors(Display* display);

// Whether any request sent on our connection since construction failed.
class RequestCheck {
public:
    explicit RequestCheck(Display* display);
    // Waits for the server's answers to everything sent so far.
    bool failed() const;

private:
    Display* display;
    unsigned long firstRequest;
};

// The ButtonBits word for an X event or pointer state mask.
int buttonBitsFromState(unsigned state);

// Notes a key press for arrowKeyState.
void noteKeyPress(XKeyEvent& event);

// The cursor a window of ours shows for a shape, and the one it shows while the
// pointer is hidden. These and the font are made once per connection.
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
