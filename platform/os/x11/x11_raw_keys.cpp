// Key presses wherever the keyboard focus is. GTK hosts keep the focus on a hidden
// window of their own inside the top-level window that holds ours, and the key
// events go there; the input extension's raw events reach every client that asks
// for them on the root window. While one of our windows exists we ask for them, and
// count an arrow key's raw press when the focus is inside a top-level window that
// holds one of ours.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/os/x11/x11_display.h"

namespace os::x11 {

namespace {

struct Watch {
    std::mutex mutex;
    std::vector<Window> windows;
    int opcode = -1;  // the extension's major opcode; -1 while there is no use for it
};

Watch& watch() {
    static Watch w;
    return w;
}

void selectRawKeyPresses(Display* d, bool on) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on) XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
    XISelectEvents(d, DefaultRootWindow(d), &mask, 1);
    XFlush(d);
}

Bool isRawKeyPress(Display*, XEvent* event, XPointer opcode) {
    return event->type == GenericEvent && event->xcookie.extension == *reinterpret_cast<int*>(opcode) &&
           event->xcookie.evtype == XI_RawKeyPress;
}

}  // namespace

void watchRawKeys(Display* d, Window window) {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    if (w.windows.empty()) {
        int event = 0, error = 0;
        int major = 2, minor = 2;
        // Without the extension's second version the keys of our own windows still count.
        if (!XQueryExtension(d, "XInputExtension", &w.opcode, &event, &error) ||
            XIQueryVersion(d, &major, &minor) != Success) {
            w.opcode = -1;
        }
        if (w.opcode >= 0) selectRawKeyPresses(d, true);
    }
    w.windows.push_back(window);
}

void unwatchRawKeys(Display* d, Window window) {
    Watch& w = watch();
    std::lock_guard lock(w.mutex);
    std::erase(w.windows, window);
    if (!w.windows.empty() || w.opcode < 0) return;
    selectRawKeyPresses(d, false);
    // Nothing would take them any more.
    XSync(d, False);
    XEvent event;
    while (XCheckIfEvent(d, &event, &isRawKeyPress, reinterpret_cast<XPointer>(&w.opcode))) {
    }
    w.opcode = -1;
}

void takeRawKeyPresses(Display* d) {
    std::vector<unsigned> codes;
    std::vector<Window> windows;
    {
        Watch& w = watch();
        std::lock_guard lock(w.mutex);
        if (w.opcode < 0) return;
        XEvent event;
        while (XCheckIfEvent(d, &event, &isRawKeyPress, reinterpret_cast<XPointer>(&w.opcode))) {
            if (!XGetEventData(d, &event.xcookie)) continue;
            const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
            if (!(raw->flags & XIKeyRepeat)) codes.push_back(unsigned(raw->detail));
            XFreeEventData(d, &event.xcookie);
        }
        windows = w.windows;
    }
    if (std::none_of(codes.begin(), codes.end(), [d](unsigned code) { return isArrowKeyCode(d, code); })) return;
    // Presses while the focus is in another program's window are none of ours.
    const bool ours = std::any_of(windows.begin(), windows.end(), [](Window window) {
        return topLevelFocusCounts(reinterpret_cast<WindowHandle>(window));
    });
    if (!ours) return;
    for (unsigned code : codes) noteArrowKeyCode(d, code);
}

}  // namespace os::x11
