/*
 * Holds one X connection for the process, counted by DisplayHold, and caches the cursors and font
 * made on it. Functions that take a Display still fill that one shared cache, so they expect the
 * connection a live hold provides. A second mutex guards the pointer's visibility and the list of
 * shape owners. Nothing here takes the pointer mutex while holding the connection's, so an
 * applyCursor called from showPointer may ask for a cursor without a deadlock.
 */
#include "platform/os/x11/x11_display.h"

#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace os::x11 {

namespace {

struct PointerState {
    std::mutex mutex;
    std::vector<PointerShapeOwner*> owners;
    bool visible = true;
};
PointerState& pointerState() {
    static PointerState s;
    return s;
}

// The connection and what was made on it, all under the mutex. Cursors and fonts
// belong to the connection they were made on: a new one makes its own.
struct Connection {
    std::mutex mutex;
    Display* display = nullptr;
    // A failed open is not tried again: a missing display stays missing.
    bool unavailable = false;
    // Counts the holds that got a display; a hold whose open failed is left out.
    int holds = 0;
    ::Cursor arrow = None;
    ::Cursor sizeNorthSouth = None;
    ::Cursor blank = None;
    XFontStruct* font = nullptr;
    bool fontLoaded = false;  // one of ours, not the server's default font

    // Runs as the library is unloaded (or the process ends).
    ~Connection() { close(); }

    // The caller holds the mutex. XInitThreads has to precede XOpenDisplay for Xlib to lock this
    // connection between threads.
    Display* open() {
        if (display == nullptr && !unavailable) {
            XInitThreads();
            display = XOpenDisplay(nullptr);
            if (display != nullptr)
                keepErrors(display);
            else
                unavailable = true;
        }
        return display;
    }

    // Does no locking itself: both outer functions that call it already hold the mutex, which is
    // not recursive.
    XFontStruct* coreFont(Display* d) {
        if (font != nullptr) return font;
        for (const char* name : {"-misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-*-*",
                                 "-misc-fixed-medium-r-normal--13-*-*-*-*-*-*-*", "fixed"}) {
            if (XFontStruct* loaded = XLoadQueryFont(d, name)) {
                fontLoaded = true;
                return font = loaded;
            }
        }
        // The server's default font, which every GC starts with.
        return font = XQueryFont(d, XGContextFromGC(DefaultGC(d, DefaultScreen(d))));
    }

    // Reached from the last hold and again from the destructor, where a null display makes it a
    // no-op.
    void close() {
        if (display == nullptr) return;
        if (font != nullptr) {
            if (fontLoaded)
                XFreeFont(display, font);
            else
                XFreeFontInfo(nullptr, font, 1);
        }
        // The server frees the cursors with the connection.
        XCloseDisplay(display);
        // Ids from the closed connection mean nothing on the next one, so the cache is emptied and
        // a later open() starts clean.
        display = nullptr;
        arrow = sizeNorthSouth = blank = None;
        font = nullptr;
        fontLoaded = false;
    }
};
Connection& connection() {
    static Connection c;
    return c;
}

}  // namespace

Display* display() {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    return c.display;
}

DisplayHold::DisplayHold() {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    held = c.open();
    if (held != nullptr) ++c.holds;
}

DisplayHold::~DisplayHold() {
    // A null hold was never counted, so it must not lower the count for the others.
    if (held == nullptr) return;
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    if (--c.holds == 0) c.close();
}

int buttonBitsFromState(unsigned state) {
    int bits = 0;
    if (state & Button1Mask) bits |= kButtonLeft;
    if (state & Button2Mask) bits |= kButtonMiddle;
    if (state & Button3Mask) bits |= kButtonRight;
    if (state & ShiftMask) bits |= kModifierShift;
    if (state & ControlMask) bits |= kModifierControl;
    if (state & Mod1Mask) bits |= kModifierAlt;
    return bits;
}

::Cursor shapeCursor(Display* d, os::Cursor shape) {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    if (shape == os::Cursor::SizeNorthSouth) {
        if (c.sizeNorthSouth == None) c.sizeNorthSouth = XCreateFontCursor(d, XC_sb_v_double_arrow);
        return c.sizeNorthSouth;
    }
    if (c.arrow == None) c.arrow = XCreateFontCursor(d, XC_left_ptr);
    return c.arrow;
}

::Cursor invisibleCursor(Display* d) {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    // The same 1x1 bitmap with its bit clear is both shape and mask. A clear mask bit paints
    // nothing, so the colours are irrelevant.
    if (c.blank == None) {
        static const char noBits[1] = {0};
        const Pixmap empty = XCreateBitmapFromData(d, DefaultRootWindow(d), noBits, 1, 1);
        XColor black{};
        c.blank = XCreatePixmapCursor(d, empty, empty, &black, &black, 0, 0);
        XFreePixmap(d, empty);
    }
    return c.blank;
}

XFontStruct* coreFont(Display* d) {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    return c.coreFont(d);
}

// A server without the fonts we ask for still draws with the GC's default font.
void selectCoreFont(Display* d, GC gc) {
    Connection& c = connection();
    std::lock_guard lock(c.mutex);
    XFontStruct* font = c.coreFont(d);
    // A font from XQueryFont has the GC's id in fid, which XSetFont would reject.
    if (c.fontLoaded) XSetFont(d, gc, font->fid);
}

// Multiplying by 0x101 spreads 8 bits over X's 16: 0xF0 becomes 0xF0F0 and 0xFF becomes 0xFFFF.
unsigned long pixelOf(Display* d, uint32_t rgb) {
    XColor colour{};
    colour.red = uint16_t(((rgb >> 16) & 0xFF) * 0x101);
    colour.green = uint16_t(((rgb >> 8) & 0xFF) * 0x101);
    colour.blue = uint16_t((rgb & 0xFF) * 0x101);
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &colour)) {
        // With no colour cell to be had, a channel of 0x80 or more gives white: 0x3465A4 turns
        // white through its blue, 0x2E3436 black.
        return (rgb & 0x808080) ? WhitePixel(d, DefaultScreen(d)) : BlackPixel(d, DefaultScreen(d));
    }
    return colour.pixel;
}

void addPointerShapeOwner(PointerShapeOwner* owner) {
    std::lock_guard lock(pointerState().mutex);
    pointerState().owners.push_back(owner);
}

// Waits for a showPointer in progress, so once this returns the owner is no longer called and may
// be destroyed.
void removePointerShapeOwner(PointerShapeOwner* owner) {
    std::lock_guard lock(pointerState().mutex);
    std::erase(pointerState().owners, owner);
}

bool pointerVisible() {
    std::lock_guard lock(pointerState().mutex);
    return pointerState().visible;
}

}  // namespace os::x11

namespace os {

void showPointer(bool visible) {
    Display* d = x11::display();
    if (d == nullptr) return;
    auto& s = x11::pointerState();
    std::lock_guard lock(s.mutex);
    s.visible = visible;
    // The mutex is held during these calls, so applyCursor must not call pointerVisible or add or
    // remove owners; it gets the new state as its argument.
    for (x11::PointerShapeOwner* owner : s.owners) owner->applyCursor(visible);
    XFlush(d);
}

}  // namespace os
