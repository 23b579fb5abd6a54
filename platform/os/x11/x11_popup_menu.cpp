// A popup menu of our own: an override-redirect window that holds the pointer and
// the keyboard until a choice is made, drawn with a core font.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/os/x11/x11_display.h"

namespace os {

namespace {

// Shows a modal popup menu and returns the chosen command, or 0 when nothing was chosen. popupMenu
// builds a Menu on the stack: its constructor lays out the rows and creates the window, run() maps
// it, grabs input and loops over events, and the destructor releases the grabs and clears the
// queue. Mouse and keys share one highlighted row index, hovered, and a change to it repaints the
// window. Command 0 marks a separator, which is why it can also mean no choice.
constexpr int kPadding = 2;           // above the first and below the last row
constexpr int kSeparatorHeight = 7;
constexpr int kCheckColumn = 18;      // room for the check mark left of the text
constexpr int kRightMargin = 14;

// One laid-out item, in window pixels from the top. text points into the caller's items, or at an
// empty literal, and is not copied, so the items must outlive the menu.
struct Row {
    int top;
    int height;
    int command;
    const char* text;
    bool checked;
};

class Menu {
public:
    Menu(Display* d, const MenuItem* items, int count, Point anchor) : display(d) {
        font = x11::coreFont(d);
        const int lineHeight = font->ascent + font->descent;
        int y = kPadding, textWidth = 40;
        for (int i = 0; i < count; ++i) {
            const MenuItem& item = items[i];
            const char* text = item.text ? item.text : "";
            // With ascent 10 and descent 3, the list item, separator, item gets tops 2, 21 and 28
            // and heights 19, 7 and 19; the window is then 47 + 2 = 49 high.
            const int height = item.command == 0 ? kSeparatorHeight : lineHeight + 6;
            rows.push_back({y, height, item.command, text, item.checked});
            if (item.command != 0) textWidth = std::max(textWidth, XTextWidth(font, text, int(std::strlen(text))));
            y += height;
        }
        width = kCheckColumn + textWidth + kRightMargin;
        height = y + kPadding;

        // Left edge at the anchor, centred on it vertically, kept on the screen.
        const int screen = DefaultScreen(d);
        const int screenWidth = DisplayWidth(d, screen), screenHeight = DisplayHeight(d, screen);
        // The inner max keeps the upper bound at 0 for a menu larger than the screen; std::clamp
        // is undefined when the upper bound is below the lower.
        left = std::clamp(anchor.x, 0, std::max(0, screenWidth - width));
        top = std::clamp(anchor.y - height / 2, 0, std::max(0, screenHeight - height));

        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.background_pixel = x11::pixelOf(d, kBackground);
        attributes.border_pixel = x11::pixelOf(d, 0x808080);
        // StructureNotifyMask brings the MapNotify that run() waits for; without it run() would
        // block.
        attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask |
                                PointerMotionMask | KeyPressMask | StructureNotifyMask;
        attributes.save_under = True;
        window = XCreateWindow(d, DefaultRootWindow(d), left, top, unsigned(width), unsigned(height), 1,
                               CopyFromParent, InputOutput, CopyFromParent,
                               CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask | CWSaveUnder,
                               &attributes);
        gc = XCreateGC(d, window, 0, nullptr);
        x11::selectCoreFont(d, gc);
    }

    ~Menu() {
        XUngrabKeyboard(display, CurrentTime);
        XUngrabPointer(display, CurrentTime);
        XFreeGC(display, gc);
        XDestroyWindow(display, window);
        // After this round trip the events the server sent for the window are in the queue, and
        // the loop removes them so that no later event loop meets a destroyed window.
        XSync(display, False);
        XEvent event;
        while (XCheckIfEvent(display, &event, &isMenuEvent, reinterpret_cast<XPointer>(&window))) {
        }
    }

    int run() {
        XMapRaised(display, window);
        XEvent event;
        // A pointer grab fails while the window is not viewable, so wait for the map first.
        // XIfEvent leaves events that do not match in the queue for the program's other windows.
        XIfEvent(display, &event, &isMapOf, reinterpret_cast<XPointer>(&window));
        if (!grab()) return 0;  // a menu we could not close would hang the host

        // The press that opened the menu is usually still held; its release where it
        // happened picks nothing.
        Window root, child;
        int rootX, rootY, x, y;
        unsigned mask = 0;
        XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask);
        bool openingPressHeld = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
        const Point opened{x, y};
        hovered = rowAt(x, y);
        draw();

        for (;;) {
            XIfEvent(display, &event, &isMenuEvent, reinterpret_cast<XPointer>(&window));
            switch (event.type) {
                case Expose:
                    if (event.xexpose.count == 0) draw();
                    break;
                case MotionNotify:
                    // Moving off the opening point makes the held press a drag, so its release
                    // over a row picks that row. Without movement the release just clears the flag
                    // and the menu stays open.
                    if (event.xmotion.x != opened.x || event.xmotion.y != opened.y) openingPressHeld = false;
                    hover(rowAt(event.xmotion.x, event.xmotion.y));
                    break;
                case ButtonPress:
                    // The grab reports presses outside the menu too, in menu coordinates, which
                    // may then be negative or past the edge.
                    if (!inside(event.xbutton.x, event.xbutton.y)) return 0;
                    openingPressHeld = false;
                    break;
                case ButtonRelease: {
                    const int row = rowAt(event.xbutton.x, event.xbutton.y);
                    if (openingPressHeld) {
                        openingPressHeld = false;
                    } else if (row >= 0) {
                        return rows[row].command;
                    }
                    break;
                }
                case KeyPress: {
                    const KeySym sym = XLookupKeysym(&event.xkey, 0);
                    if (sym == XK_Escape) return 0;
                    // hovered is -1 or a selectable row, since rowAt and nextRow return nothing
                    // else, so this never returns a separator's 0.
                    if ((sym == XK_Return || sym == XK_KP_Enter) && hovered >= 0) return rows[hovered].command;
                    if (sym == XK_Down || sym == XK_Up) hover(nextRow(sym == XK_Down ? 1 : -1));
                    break;
                }
                default:
                    break;
            }
        }
    }

private:
    static constexpr uint32_t kBackground = 0xF0F0F0;

    // Tries for about half a second, 50 times with 10 ms between. With owner_events False, pointer
    // events are reported to the menu window even over other windows.
    bool grab() {
        // Another client may hold a grab for a moment (a window manager's menu).
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (XGrabPointer(display, window, False,
                             ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                             GrabModeAsync, None, x11::shapeCursor(display, Cursor::Arrow),
                             CurrentTime) == GrabSuccess) {
                XGrabKeyboard(display, window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
                return true;
            }
            sleepMilliseconds(10);
        }
        return false;
    }

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // The selectable row under a point in menu pixels, or -1.
    int rowAt(int x, int y) const {
        if (!inside(x, y)) return -1;
        for (int i = 0; i < int(rows.size()); ++i) {
            if (y >= rows[i].top && y < rows[i].top + rows[i].height) return rows[i].command != 0 ? i : -1;
        }
        return -1;
    }

    int nextRow(int direction) const {
        const int count = int(rows.size());
        for (int step = 1; step <= count; ++step) {
            // Steps through the list with wrap-around; 2 * count keeps the sum from going
            // negative. With 3 rows, down from row 2 gives (2 + 1 + 6) % 3 = 0, and up with
            // nothing hovered starts at 3 and gives 8 % 3 = 2. The last step returns to the
            // hovered row, so a lone selectable row stays hovered.
            const int i = ((hovered < 0 ? (direction > 0 ? -1 : count) : hovered) + direction * step + 2 * count) % count;
            if (rows[i].command != 0) return i;
        }
        return -1;
    }

    void hover(int row) {
        if (row == hovered) return;
        hovered = row;
        draw();
    }

    void draw() {
        XSetForeground(display, gc, x11::pixelOf(display, kBackground));
        XFillRectangle(display, window, gc, 0, 0, unsigned(width), unsigned(height));
        for (int i = 0; i < int(rows.size()); ++i) {
            const Row& row = rows[i];
            if (row.command == 0) {
                const int y = row.top + row.height / 2;
                XSetForeground(display, gc, x11::pixelOf(display, 0xA0A0A0));
                XDrawLine(display, window, gc, 2, y, width - 3, y);
                XSetForeground(display, gc, x11::pixelOf(display, 0xFFFFFF));
                XDrawLine(display, window, gc, 2, y + 1, width - 3, y + 1);
                continue;
            }
            const bool lit = i == hovered;
            if (lit) {
                XSetForeground(display, gc, x11::pixelOf(display, 0x3465A4));
                XFillRectangle(display, window, gc, 1, row.top, unsigned(width - 2), unsigned(row.height));
            }
            XSetForeground(display, gc, x11::pixelOf(display, lit ? 0xFFFFFF : 0x000000));
            // Centres the text: height 19, ascent 10 and descent 3 put the baseline (19 + 10 - 3)
            // / 2 = 13 below the row's top.
            const int baseline = row.top + (row.height + font->ascent - font->descent) / 2;
            XDrawString(display, window, gc, kCheckColumn, baseline, row.text, int(std::strlen(row.text)));
            if (row.checked) {
                const int cx = 5, cy = row.top + row.height / 2;
                const XPoint tick[] = {{short(cx), short(cy)}, {short(cx + 3), short(cy + 3)},
                                       {short(cx + 9), short(cy - 3)}};
                XSetLineAttributes(display, gc, 2, LineSolid, CapButt, JoinMiter);
                XDrawLines(display, window, gc, const_cast<XPoint*>(tick), 3, CoordModeOrigin);
                // Back to thin lines, or separators drawn after this would be 2 pixels thick.
                XSetLineAttributes(display, gc, 0, LineSolid, CapButt, JoinMiter);
            }
        }
        XFlush(display);
    }

    static Bool isMenuEvent(Display*, XEvent* event, XPointer window) {
        return event->xany.window == *reinterpret_cast<Window*>(window);
    }

    static Bool isMapOf(Display*, XEvent* event, XPointer window) {
        return event->type == MapNotify && event->xmap.window == *reinterpret_cast<Window*>(window);
    }

    Display* display;
    XFontStruct* font = nullptr;
    std::vector<Row> rows;
    int left = 0, top = 0, width = 0, height = 0;
    int hovered = -1;
    Window window = 0;
    GC gc = nullptr;
};

}  // namespace

int popupMenu(const MenuItem* items, int count, Point screenAnchor) {
    if (items == nullptr || count <= 0) return 0;
    const x11::DisplayHold hold;
    Display* d = hold.display();
    if (d == nullptr) return 0;
    // Destroyed before hold, in reverse order of declaration, so the destructor runs while hold
    // still exists.
    Menu menu(d, items, count, screenAnchor);
    return menu.run();
}

}  // namespace os
