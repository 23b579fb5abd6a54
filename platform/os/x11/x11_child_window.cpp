// The frame's window under X11: a child of the host's window on our own connection,
// which the toolkit pumps from its idle because hosts differ in whether and how
// they pass X events to a plug-in.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/os/x11/x11_display.h"

namespace os {

namespace {

// How a 0x00RRGGBB pixel becomes a pixel of the window's visual.
struct PixelFormat {
    int redShift = 16, greenShift = 8, blueShift = 0;
    int redBits = 8, greenBits = 8, blueBits = 8;
    uint32_t extraBits = 0;  // alpha of a 32-bit visual: opaque
    bool native = true;      // the buffer can go to the server unchanged

    static PixelFormat of(const Visual* visual, int depth) {
        PixelFormat f;
        auto channel = [](unsigned long mask, int& shift, int& bits) {
            shift = std::countr_zero(mask);
            bits = std::popcount(mask);
        };
        channel(visual->red_mask, f.redShift, f.redBits);
        channel(visual->green_mask, f.greenShift, f.greenBits);
        channel(visual->blue_mask, f.blueShift, f.blueBits);
        const uint32_t colourBits = uint32_t(visual->red_mask | visual->green_mask | visual->blue_mask);
        f.extraBits = depth == 32 ? ~colourBits : 0;
        f.native = visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                   visual->blue_mask == 0xFF && f.extraBits == 0;
        return f;
    }

    uint32_t convert(uint32_t rgb) const {
        auto channel = [](uint32_t value8, int shift, int bits) {
            return bits >= 8 ? value8 << (shift + bits - 8) : (value8 >> (8 - bits)) << shift;
        };
        return channel((rgb >> 16) & 0xFF, redShift, redBits) |
               channel((rgb >> 8) & 0xFF, greenShift, greenBits) |
               channel(rgb & 0xFF, blueShift, blueBits) | extraBits;
    }
};

int nativeByteOrder() {
    return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

class X11ChildWindow final : public ChildWindow, private x11::PointerShapeOwner {
public:
    X11ChildWindow(Display* d, Window w, Size s, WindowEvents* e, Visual* v, int depth)
        : display(d), window(w), size(s), events(e), visual(v), depth(depth),
          format(PixelFormat::of(v, depth)), gc(XCreateGC(d, w, 0, nullptr)) {
        applyCursor(x11::pointerVisible());
        x11::addPointerShapeOwner(this);
        XFlush(display);
    }

    ~X11ChildWindow() override {
        x11::removePointerShapeOwner(this);
        XFreeGC(display, gc);
        if (!lost) XDestroyWindow(display, window);
        // Nothing will pump this window again: drop what is queued for it.
        XEvent event;
        while (XCheckIfEvent(display, &event, &isEventOf, reinterpret_cast<XPointer>(&window))) {
        }
    }

    WindowHandle handle() const override { return reinterpret_cast<WindowHandle>(window); }

    void present(const uint32_t* pixels, int stride, int left, int top, int width,
                 int height) override {
        const int right = std::min(left + width, size.width);
        const int bottom = std::min(top + height, size.height);
        left = std::max(left, 0);
        top = std::max(top, 0);
        if (lost || pixels == nullptr || left >= right || top >= bottom) return;
        const int w = right - left, h = bottom - top;

        const uint32_t* source = pixels + size_t(top) * size_t(stride) + left;
        int sourceStride = stride;
        if (!format.native) {
            converted.resize(size_t(w) * size_t(h));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    converted[size_t(y) * w + x] = format.convert(source[size_t(y) * stride + x]);
                }
            }
            source = converted.data();
            sourceStride = w;
        }
        XImage* image = XCreateImage(display, visual, unsigned(depth), ZPixmap, 0,
                                     reinterpret_cast<char*>(const_cast<uint32_t*>(source)),
                                     unsigned(w), unsigned(h), 32, sourceStride * 4);
        if (image == nullptr) return;
        image->byte_order = nativeByteOrder();  // Xlib swaps for a server of the other order
        XPutImage(display, window, gc, image, 0, 0, left, top, unsigned(w), unsigned(h));
        image->data = nullptr;  // the pixels are the caller's
        XDestroyImage(image);
        XFlush(display);
    }

    void invalidate() override { invalid = true; }

    void pumpEvents() override {
        XEvent event;
        while (XCheckIfEvent(display, &event, &isEventOfOrStray, reinterpret_cast<XPointer>(&window))) {
            if (event.xany.window != window) {
                if (event.type == MappingNotify) XRefreshKeyboardMapping(&event.xmapping);
                continue;
            }
            if (event.type == DestroyNotify) lost = true;
            if (lost) continue;
            switch (event.type) {
                case Expose:
                    invalid = true;
                    break;
                case ButtonPress:
                    deliverPress(event.xbutton);
                    break;
                case KeyPress:
                    x11::noteKeyPress(event.xkey);
                    break;
                default:
                    break;
            }
        }
        if (invalid && !lost) {
            invalid = false;
            if (events) events->onPaint();
        }
    }

    Point pointerPosition() const override {
        Window root, child;
        int rootX, rootY, x = 0, y = 0;
        unsigned mask;
        const x11::RequestCheck check(display);
        if (!lost && XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
            lastPointer = {x, y};
        } else {
            noteLossIf(check);
        }
        return lastPointer;
    }

    Point screenOrigin() const override {
        int x = 0, y = 0;
        Window child;
        const x11::RequestCheck check(display);
        if (!lost && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child)) {
            lastOrigin = {x, y};
        } else {
            noteLossIf(check);
        }
        return lastOrigin;
    }

    void setCursor(Cursor cursor) override {
        shape = cursor;
        applyCursor(x11::pointerVisible());
        XFlush(display);
    }

private:
    // A query that answered nothing either failed, because the window is gone, or
    // asked across screens, which leaves the last answer standing.
    void noteLossIf(const x11::RequestCheck& check) const {
        if (!lost && check.failed()) lost = true;
    }

    void applyCursor(bool pointerVisible) override {
        if (lost) return;
        XDefineCursor(display, window,
                      pointerVisible ? x11::shapeCursor(display, shape) : x11::invisibleCursor(display));
    }

    void deliverPress(const XButtonEvent& press) {
        if (events == nullptr) return;
        // The state is the one just before the press; the pressed button joins it.
        int buttons = x11::buttonBitsFromState(press.state);
        const Point where{press.x, press.y};
        switch (press.button) {
            case Button1: events->onMouseDown(where, buttons | kButtonLeft); break;
            case Button2: events->onMouseDown(where, buttons | kButtonMiddle); break;
            case Button3: events->onMouseDown(where, buttons | kButtonRight); break;
            case Button4: events->onWheel(where, 1.0f, buttons); break;
            case Button5: events->onWheel(where, -1.0f, buttons); break;
            default: break;
        }
    }

    static Bool isEventOf(Display*, XEvent* event, XPointer window) {
        return event->xany.window == *reinterpret_cast<Window*>(window);
    }

    // Events for this window, and keyboard mapping changes, which belong to no window.
    static Bool isEventOfOrStray(Display*, XEvent* event, XPointer window) {
        return event->xany.window == *reinterpret_cast<Window*>(window) ||
               event->type == MappingNotify;
    }

    Display* display;
    Window window;
    Size size;
    WindowEvents* events;
    Visual* visual;
    int depth;
    PixelFormat format;
    GC gc;
    Cursor shape = Cursor::Arrow;
    bool invalid = true;  // the first pump paints
    std::vector<uint32_t> converted;
    // The window is gone (the host destroyed its own, or the server lost it): from then
    // on nothing is sent for it and the queries repeat their last answers.
    mutable bool lost = false;
    mutable Point lastPointer;
    mutable Point lastOrigin;
};

}  // namespace

ChildWindow* createChildWindow(WindowHandle parent, int width, int height, WindowEvents* events) {
    Display* d = x11::display();
    if (d == nullptr || parent == nullptr || width <= 0 || height <= 0) return nullptr;
    const int screen = DefaultScreen(d);
    Visual* visual = DefaultVisual(d, screen);
    const int depth = DefaultDepth(d, screen);
    if (visual->c_class != TrueColor || (depth != 24 && depth != 32)) return nullptr;

    // Our own visual and colour map, so that a host's window of another visual
    // (an ARGB one, say) still takes our child.
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None;  // we paint every pixel; no flash of grey
    attributes.border_pixel = 0;
    attributes.colormap = DefaultColormap(d, screen);
    attributes.event_mask = ExposureMask | ButtonPressMask | KeyPressMask | StructureNotifyMask;
    const unsigned long mask = CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask;

    const x11::RequestCheck check(d);
    const Window window = XCreateWindow(d, reinterpret_cast<Window>(parent), 0, 0, unsigned(width),
                                        unsigned(height), 0, depth, InputOutput, visual, mask, &attributes);
    if (check.failed()) return nullptr;  // no such parent
    XMapWindow(d, window);
    return new X11ChildWindow(d, window, {width, height}, events, visual, depth);
}

}  // namespace os
