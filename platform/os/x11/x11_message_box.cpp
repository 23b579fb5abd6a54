// A message box of our own: a small fixed-size dialog with the caption, the text and
// an OK button, modal until OK, Return or Escape, or until the window manager closes
// it. Without a display the message still reaches the user, on standard error.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/x11/x11_display.h"

namespace os {

namespace {

constexpr int kMargin = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 26;
constexpr int kMinimumWidth = 220;

// Drops every carriage return, so "a\r\nb\n" gives "a" and "b". An empty text still gives one
// empty line, which keeps a row in the dialog.
std::vector<std::string> splitLines(const char* text) {
    std::vector<std::string> lines(1);
    for (const char* c = text; *c; ++c) {
        if (*c == '\n') {
            lines.emplace_back();
        } else if (*c != '\r') {
            lines.back() += *c;
        }
    }
    // A text that ends with a line break has no empty last line to show.
    if (lines.size() > 1 && lines.back().empty()) lines.pop_back();
    return lines;
}

// The constructor measures and creates, run() blocks until the user answers, and the destructor
// clears up. The caption is borrowed and the font belongs to the connection, so the caller's
// string and a DisplayHold must both outlive the dialog.
class MessageDialog {
public:
    MessageDialog(Display* d, const char* caption, const char* text)
        : display(d), caption(caption), lines(splitLines(text)) {
        font = x11::coreFont(d);
        lineHeight = font->ascent + font->descent + 2;
        int textWidth = XTextWidth(font, caption, int(std::strlen(caption)));
        for (const std::string& line : lines) {
            textWidth = std::max(textWidth, XTextWidth(font, line.c_str(), int(line.size())));
        }
        // A text 100 pixels wide needs 132 with its margins and gets the minimum of 220; one of
        // 300 gets 332.
        width = std::max(kMinimumWidth, textWidth + 2 * kMargin);
        captionHeight = lineHeight + 8;
        // With a line height of 15 and two lines: 23 for the caption, 16, 30 of text, 16, 26 for
        // the button and 16 make 127. The button then starts at 127 - 16 - 26 = 85, one margin
        // below the text's end at 69.
        height = captionHeight + kMargin + int(lines.size()) * lineHeight + kMargin + kButtonHeight + kMargin;
        button = {short((width - kButtonWidth) / 2), short(height - kMargin - kButtonHeight),
                  kButtonWidth, kButtonHeight};

        const int screen = DefaultScreen(d);
        XSetWindowAttributes attributes{};
        attributes.background_pixel = x11::pixelOf(d, 0xF0F0F0);
        attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                                StructureNotifyMask;
        window = XCreateWindow(d, DefaultRootWindow(d), (DisplayWidth(d, screen) - width) / 2,
                               (DisplayHeight(d, screen) - height) / 2, unsigned(width),
                               unsigned(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                               CWBackPixel | CWEventMask, &attributes);
        // Done before run() maps the window, since a window manager reads these properties when
        // the window is mapped.
        describeToWindowManager();
        gc = XCreateGC(d, window, 0, nullptr);
        x11::selectCoreFont(d, gc);
    }

    ~MessageDialog() {
        XFreeGC(display, gc);
        XDestroyWindow(display, window);
        // The sync brings in every event the window still caused, its DestroyNotify included, so
        // that the loop below can remove them. Without it, late ones would stay queued on the
        // connection that the other windows share.
        XSync(display, False);
        XEvent event;
        while (XCheckIfEvent(display, &event, &isDialogEvent, reinterpret_cast<XPointer>(&window))) {
        }
    }

    void run() {
        XMapRaised(display, window);
        bool buttonHeld = false;
        for (;;) {
            XEvent event;
            // Takes this window's events and leaves the others queued in order for whoever handles
            // them. While the dialog is up, this loop does not serve our other windows.
            XIfEvent(display, &event, &isDialogEvent, reinterpret_cast<XPointer>(&window));
            switch (event.type) {
                // The focus can't be set sooner: X refuses it for a window that is not yet
                // viewable.
                case MapNotify:
                    // Without a window manager nobody else gives the dialog the keys.
                    XSetInputFocus(display, window, RevertToParent, CurrentTime);
                    break;
                case Expose:
                    // A count above zero announces more exposures to come; draw() repaints
                    // everything, so once at the end is enough.
                    if (event.xexpose.count == 0) draw(buttonHeld);
                    break;
                case KeyPress: {
                    const KeySym sym = XLookupKeysym(&event.xkey, 0);
                    if (sym == XK_Return || sym == XK_KP_Enter || sym == XK_Escape || sym == XK_space) return;
                    break;
                }
                // The press only arms the button. X keeps sending the pointer's events here until
                // the release, even from outside the window, so letting go elsewhere cancels the
                // click.
                case ButtonPress:
                    if (event.xbutton.button == Button1 && onButton(event.xbutton.x, event.xbutton.y)) {
                        buttonHeld = true;
                        draw(buttonHeld);
                    }
                    break;
                case ButtonRelease:
                    if (event.xbutton.button == Button1 && buttonHeld) {
                        if (onButton(event.xbutton.x, event.xbutton.y)) return;
                        buttonHeld = false;
                        draw(buttonHeld);
                    }
                    break;
                case ClientMessage:
                    // Having registered for WM_DELETE_WINDOW, we get a close request as this
                    // message and end the dialog ourselves.
                    if (Atom(event.xclient.data.l[0]) == deleteWindow) return;
                    break;
                default:
                    break;
            }
        }
    }

private:
    void describeToWindowManager() {
        XStoreName(display, window, caption);
        deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display, window, &deleteWindow, 1);
        const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
        const Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        // Xlib expects format 32 data as an array of longs, which is what an Atom is, even where a
        // long has 64 bits.
        XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&dialog), 1);
        XSizeHints* hints = XAllocSizeHints();
        // Equal minimum and maximum sizes ask the window manager for a window that can't be
        // resized.
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display, window, hints);
        XFree(hints);
    }

    bool onButton(int x, int y) const {
        // The right and bottom edges lie outside: a button at x 70 and 80 wide takes 70 to 149.
        return x >= button.x && y >= button.y && x < button.x + button.width && y < button.y + button.height;
    }

    void draw(bool buttonHeld) {
        // The caption is drawn as well: without a window manager there is no title bar.
        XSetForeground(display, gc, x11::pixelOf(display, 0x2E3436));
        XFillRectangle(display, window, gc, 0, 0, unsigned(width), unsigned(captionHeight));
        XSetForeground(display, gc, x11::pixelOf(display, 0xFFFFFF));
        // XDrawString wants the baseline. For a 23 pixel caption, ascent 11 and descent 2 it is
        // (23 + 11 - 2) / 2 = 16, so the text spans 5 to 18 with 5 free on either side.
        XDrawString(display, window, gc, kMargin / 2, (captionHeight + font->ascent - font->descent) / 2,
                    caption, int(std::strlen(caption)));

        XSetForeground(display, gc, x11::pixelOf(display, 0x000000));
        int baseline = captionHeight + kMargin + font->ascent;
        for (const std::string& line : lines) {
            XDrawString(display, window, gc, kMargin, baseline, line.c_str(), int(line.size()));
            baseline += lineHeight;
        }

        XSetForeground(display, gc, x11::pixelOf(display, buttonHeld ? 0xC8C8C8 : 0xE1E1E1));
        XFillRectangle(display, window, gc, button.x, button.y, button.width, button.height);
        XSetForeground(display, gc, x11::pixelOf(display, 0x3465A4));
        // XDrawRectangle covers one pixel more than the size it is given, hence the - 1 to stay on
        // the filled area.
        XDrawRectangle(display, window, gc, button.x, button.y, button.width - 1, button.height - 1);
        XSetForeground(display, gc, x11::pixelOf(display, 0x000000));
        const int labelWidth = XTextWidth(font, "OK", 2);
        XDrawString(display, window, gc, button.x + (button.width - labelWidth) / 2,
                    button.y + (button.height + font->ascent - font->descent) / 2, "OK", 2);
        XFlush(display);
    }

    // Xlib calls this with the display locked, so it may compare but must not call Xlib.
    static Bool isDialogEvent(Display*, XEvent* event, XPointer window) {
        return event->xany.window == *reinterpret_cast<Window*>(window);
    }

    Display* display;
    const char* caption;
    std::vector<std::string> lines;
    XFontStruct* font = nullptr;
    int lineHeight = 0, captionHeight = 0, width = 0, height = 0;
    XRectangle button{};
    Window window = 0;
    GC gc = nullptr;
    Atom deleteWindow = None;
};

}  // namespace

void messageBox(const char* caption, const char* text) {
    // Null becomes an empty string here, as strlen and splitLines read through the pointers
    // unchecked.
    caption = caption ? caption : "";
    text = text ? text : "";
    // Declared before the dialog and so destroyed after it: the dialog's destructor still needs
    // the connection.
    const x11::DisplayHold hold;
    Display* d = hold.display();
    if (d == nullptr) {
        const size_t length = std::strlen(text);
        // Adds a line break unless the text ends with one; testing length first keeps an empty
        // text from being read at index -1.
        std::fprintf(stderr, "%s: %s%s", caption, text, length && text[length - 1] == '\n' ? "" : "\n");
        std::fflush(stderr);
        return;
    }
    MessageDialog dialog(d, caption, text);
    dialog.run();
}

}  // namespace os
