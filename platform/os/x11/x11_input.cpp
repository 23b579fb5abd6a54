// Pointer and keyboard state, the focus and the window facts of the focus walk.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <iterator>

#include "platform/os/common/pointer_events.h"
#include "platform/os/x11/x11_display.h"

namespace os {

namespace {

constexpr KeySym kArrowKeysyms[4] = {XK_Left, XK_Right, XK_Up, XK_Down};  // ArrowKey order

// Presses seen in events since each key's last query.
std::atomic<bool> arrowPressed[4];

Window asWindow(WindowHandle handle) { return reinterpret_cast<Window>(handle); }

struct Tree {
    Window root = 0;
    Window parent = 0;
    bool ok = false;
};

Tree queryTree(Display* d, Window window) {
    Tree tree;
    Window* children = nullptr;
    unsigned count = 0;
    tree.ok = XQueryTree(d, window, &tree.root, &tree.parent, &children, &count) != 0;
    if (children) XFree(children);
    return tree;
}

bool hasProperty(Display* d, Window window, const char* name) {
    const Atom atom = XInternAtom(d, name, True);
    if (atom == None) return false;
    int count = 0;
    Atom* atoms = XListProperties(d, window, &count);
    bool found = false;
    for (int i = 0; atoms && i < count; ++i) found = found || atoms[i] == atom;
    if (atoms) XFree(atoms);
    return found;
}

// A client that asked its window manager for no decorations (the Motif hints that
// window managers honour: flags bit 1 says the decorations field is valid).
bool asksForNoDecorations(Display* d, Window window) {
    const Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", True);
    if (hints == None) return false;
    Atom type;
    int format;
    unsigned long count = 0, after;
    unsigned char* data = nullptr;
    bool bare = false;
    if (XGetWindowProperty(d, window, hints, 0, 5, False, AnyPropertyType, &type, &format, &count,
                           &after, &data) == Success &&
        data && format == 32 && count >= 3) {
        const auto* fields = reinterpret_cast<const long*>(data);
        bare = (fields[0] & 2) && fields[2] == 0;
    }
    if (data) XFree(data);
    return bare;
}

// The child of the root that holds window (the window itself at the top); None once
// the window is gone.
Window topLevelOf(Display* d, Window window) {
    // Deeper than any real nesting: a tree that changes under the walk still ends it.
    for (int depth = 0; depth < 64; ++depth) {
        const Tree tree = queryTree(d, window);
        if (!tree.ok) return None;
        if (tree.parent == tree.root || tree.parent == None) return window;
        window = tree.parent;
    }
    return None;
}

}  // namespace

namespace x11 {

void noteKeyPress(XKeyEvent& event) {
    const KeySym sym = XLookupKeysym(&event, 0);
    for (int i = 0; i < 4; ++i) {
        if (sym == kArrowKeysyms[i]) arrowPressed[i] = true;
    }
}

bool isArrowKeyCode(Display* d, unsigned keycode) {
    return std::any_of(std::begin(kArrowKeysyms), std::end(kArrowKeysyms),
                       [&](KeySym sym) { return XKeysymToKeycode(d, sym) == keycode; });
}

void noteArrowKeyCode(Display* d, unsigned keycode) {
    for (int i = 0; i < 4; ++i) {
        if (XKeysymToKeycode(d, kArrowKeysyms[i]) == keycode) arrowPressed[i] = true;
    }
}

}  // namespace x11

int mouseButtons() {
    if (HandledPointer* handled = HandledPointer::current()) return handled->buttons();
    Display* d = x11::display();
    if (d == nullptr) return 0;
    Window root, child;
    int rootX, rootY, x, y;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return x11::buttonBitsFromState(mask);
}

bool mouseButtonsAlreadyUp() {
    if (HandledPointer* handled = HandledPointer::current()) return handled->buttonsAlreadyUp();
    return (mouseButtons() & (kButtonLeft | kButtonMiddle | kButtonRight)) == 0;
}

Point pointerScreenPosition() {
    Display* d = x11::display();
    if (d == nullptr) return {};
    Window root, child;
    int rootX = 0, rootY = 0, x, y;
    unsigned mask;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &rootX, &rootY, &x, &y, &mask);
    return {rootX, rootY};
}

void setPointerScreenPosition(Point where) {
    Display* d = x11::display();
    if (d == nullptr) return;
    XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, where.x, where.y);
    XFlush(d);
}

void noteArrowKeyPress(ArrowKey key) {
    const int index = static_cast<int>(key);
    if (index >= 0 && index < 4) arrowPressed[index] = true;
}

bool arrowKeyState(ArrowKey key) {
    const int index = static_cast<int>(key);
    Display* d = x11::display();
    if (d == nullptr || index < 0 || index > 3) return false;
    char keys[32] = {};
    XQueryKeymap(d, keys);
    // Presses queued on our connection count as well, though no pump has run yet.
    // Taken after the keymap: the server sends a press before any later reply, so a
    // key that the keymap shows down has its press consumed now, and a tap that spans
    // this query is not counted again at the next one.
    XEvent event;
    while (XCheckTypedEvent(d, KeyPress, &event)) x11::noteKeyPress(event.xkey);
    x11::takeRawKeyPresses(d);
    const KeyCode code = XKeysymToKeycode(d, kArrowKeysyms[index]);
    const bool downNow = code != 0 && (keys[code / 8] >> (code % 8)) & 1;
    const bool pressed = arrowPressed[index].exchange(false);
    return downNow || pressed;
}

WindowHandle focusWindow() {
    Display* d = x11::display();
    if (d == nullptr) return nullptr;
    Window focus = None;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot) return nullptr;
    return reinterpret_cast<WindowHandle>(focus);
}

WindowHandle parentWindow(WindowHandle window) {
    Display* d = x11::display();
    if (d == nullptr || window == nullptr) return nullptr;
    const Tree tree = queryTree(d, asWindow(window));
    if (!tree.ok || tree.parent == tree.root || tree.parent == None) return nullptr;
    return reinterpret_cast<WindowHandle>(tree.parent);
}

bool hasTitleBar(WindowHandle window) {
    Display* d = x11::display();
    if (d == nullptr || window == nullptr) return false;
    const Tree tree = queryTree(d, asWindow(window));
    if (!tree.ok || asWindow(window) == tree.root) return false;
    // A window at the top, or a client that a reparenting window manager framed
    // (it carries WM_STATE), has a title bar unless it asked for none.
    const bool topLevel = tree.parent == tree.root || hasProperty(d, asWindow(window), "WM_STATE");
    return topLevel && !asksForNoDecorations(d, asWindow(window));
}

bool topLevelFocusCounts(WindowHandle window) {
    Display* d = x11::display();
    if (d == nullptr || window == nullptr) return false;
    Window focus = None;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    if (focus == None || focus == PointerRoot) return false;
    if (focus == asWindow(window)) return true;
    const Window top = topLevelOf(d, asWindow(window));
    return top != None && topLevelOf(d, focus) == top;
}

Size windowSize(WindowHandle window) {
    Display* d = x11::display();
    if (d == nullptr || window == nullptr) return {};
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(d, asWindow(window), &attributes)) return {};
    return {attributes.width, attributes.height};
}

}  // namespace os
