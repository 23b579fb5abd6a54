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

}  // namespace

Display* display() {
    // One attempt per process: a missing display stays missing.
    static Display* connection = [] {
        XInitThreads();
        Display* d = XOpenDisplay(nullptr);
        if (d != nullptr) keepErrors(d);
        return d;
    }();
    return connection;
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
    static ::Cursor arrow = XCreateFontCursor(d, XC_left_ptr);
    static ::Cursor sizeNorthSouth = XCreateFontCursor(d, XC_sb_v_double_arrow);
    return shape == os::Cursor::SizeNorthSouth ? sizeNorthSouth : arrow;
}

::Cursor invisibleCursor(Display* d) {
    static ::Cursor blank = [d] {
        static const char noBits[1] = {0};
        const Pixmap empty = XCreateBitmapFromData(d, DefaultRootWindow(d), noBits, 1, 1);
        XColor black{};
        const ::Cursor cursor = XCreatePixmapCursor(d, empty, empty, &black, &black, 0, 0);
        XFreePixmap(d, empty);
        return cursor;
    }();
    return blank;
}

namespace {
bool coreFontLoaded = false;
}  // namespace

XFontStruct* coreFont(Display* d) {
    static XFontStruct* font = [d] {
        for (const char* name : {"-misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-*-*",
                                 "-misc-fixed-medium-r-normal--13-*-*-*-*-*-*-*", "fixed"}) {
            if (XFontStruct* loaded = XLoadQueryFont(d, name)) {
                coreFontLoaded = true;
                return loaded;
            }
        }
        // The server's default font, which every GC starts with.
        return XQueryFont(d, XGContextFromGC(DefaultGC(d, DefaultScreen(d))));
    }();
    return font;
}

// A server without the fonts we ask for still draws with the GC's default font.
void selectCoreFont(Display* d, GC gc) {
    XFontStruct* font = coreFont(d);
    if (coreFontLoaded) XSetFont(d, gc, font->fid);
}

unsigned long pixelOf(Display* d, uint32_t rgb) {
    XColor colour{};
    colour.red = uint16_t(((rgb >> 16) & 0xFF) * 0x101);
    colour.green = uint16_t(((rgb >> 8) & 0xFF) * 0x101);
    colour.blue = uint16_t((rgb & 0xFF) * 0x101);
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(d, DefaultColormap(d, DefaultScreen(d)), &colour)) {
        return (rgb & 0x808080) ? WhitePixel(d, DefaultScreen(d)) : BlackPixel(d, DefaultScreen(d));
    }
    return colour.pixel;
}

void addPointerShapeOwner(PointerShapeOwner* owner) {
    std::lock_guard lock(pointerState().mutex);
    pointerState().owners.push_back(owner);
}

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
    for (x11::PointerShapeOwner* owner : s.owners) owner->applyCursor(visible);
    XFlush(d);
}

}  // namespace os
