// The frame's window under X11: a child of the host's window on our own connection,
// which the toolkit pumps from its idle because hosts differ in whether and how
// they pass X events to a plug-in.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/os/common/pointer_events.h"
#include "platform/os/x11/x11_display.h"
#include "platform/os/x11/x11_pixel_format.h"

namespace os {

namespace {

int nativeByteOrder() {
    return std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
}

// The bit of a pointer button that the toolkit knows, 0 for the wheel's and others.
int buttonBit(unsigned button) {
    switch (button) {
        case Button1: return kButtonLeft;
        case Button2: return kButtonMiddle;
        case Button3: return kButtonRight;
        default: return 0;
    }
}

bool isPointerEvent(int type) { return type == MotionNotify || type == ButtonPress || type == ButtonRelease; }

class X11ChildWindow final : public ChildWindow, private x11::PointerShapeOwner, private PointerEventSource {
public:
    X11ChildWindow(Display* d, Window w, Size s, WindowEvents* e, Visual* v, int depth)
        : display(d), window(w), size(s), events(e), visual(v), depth(depth),
          format(x11::PixelFormat::of(v, depth)), gc(XCreateGC(d, w, 0, nullptr)) {
        applyCursor(x11::pointerVisible());
        x11::addPointerShapeOwner(this);
        XFlush(display);
    }

    ~X11ChildWindow() override {
        HandledPointer::forgetSource(*this);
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
        while (XCheckIfEvent(display, &event, &isPumpedEvent, reinterpret_cast<XPointer>(this))) {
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
        if (handlingHere()) return HandledPointer::current()->where();
        return livePointer().where;
    }

    // The pointer and buttons now, read after every event the server sent before.
    PointerEvent livePointer() const {
        Window root, child;
        int rootX, rootY, x = 0, y = 0;
        unsigned mask = 0;
        const x11::RequestCheck check(display);
        if (!lost && XQueryPointer(display, window, &root, &child, &rootX, &rootY, &x, &y, &mask)) {
            lastPointer = {x, y};
        } else {
            noteLossIf(check);
        }
        // A window that is gone ends any drag in it.
        return {PointerEvent::Kind::Live, lastPointer, lost ? 0 : x11::buttonBitsFromState(mask)};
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
    bool handlingHere() const {
        const HandledPointer* handled = HandledPointer::current();
        return handled && handled->isFrom(*this);
    }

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
        const Point where{press.x, press.y};
        // The state is the one just before the press; the pressed button joins it.
        const int buttons = x11::buttonBitsFromState(press.state);
        if (press.button == Button4 || press.button == Button5) {
            const HandledPointer handled(*this, HandledPointer::Kind::Wheel, where, buttons);
            events->onWheel(where, press.button == Button4 ? 1.0f : -1.0f, buttons);
        } else if (const int pressed = buttonBit(press.button)) {
            lastPointer = where;
            const HandledPointer handled(*this, HandledPointer::Kind::Press, where, buttons | pressed);
            events->onMouseDown(where, buttons | pressed);
        }
    }

    PointerEvent nextPointerEvent() override {
        XEvent event;
        if (!takePointerEvent(event)) {
            // The server's answer follows every event it sent before it: if none came
            // by then, the live state is the newest there is.
            const PointerEvent live = livePointer();
            if (!takePointerEvent(event)) return live;
        }
        PointerEvent next = pointerEventOf(event);
        while (next.kind == PointerEvent::Kind::Motion && takePointerEvent(event)) {
            const PointerEvent later = pointerEventOf(event);
            if (later.kind != PointerEvent::Kind::Motion || later.buttons != next.buttons) {
                XPutBackEvent(display, &event);
                break;
            }
            next = later;
        }
        lastPointer = next.where;
        return next;
    }

    bool takePointerEvent(XEvent& event) {
        return !lost && XCheckIfEvent(display, &event, &isPointerEventOf, reinterpret_cast<XPointer>(&window));
    }

    static PointerEvent pointerEventOf(const XEvent& event) {
        if (event.type == MotionNotify) {
            return {PointerEvent::Kind::Motion, {event.xmotion.x, event.xmotion.y},
                    x11::buttonBitsFromState(event.xmotion.state)};
        }
        // A button event's state is the one just before it.
        const XButtonEvent& button = event.xbutton;
        const int before = x11::buttonBitsFromState(button.state);
        const int bit = buttonBit(button.button);
        const Point where{button.x, button.y};
        if (bit == 0) return {PointerEvent::Kind::Motion, where, before};
        if (event.type == ButtonPress) return {PointerEvent::Kind::Press, where, before | bit};
        return {PointerEvent::Kind::Release, where, before & ~bit, bit};
    }

    static Bool isEventOf(Display*, XEvent* event, XPointer window) {
        return event->xany.window == *reinterpret_cast<Window*>(window);
    }

    static Bool isPointerEventOf(Display*, XEvent* event, XPointer window) {
        return event->xany.window == *reinterpret_cast<Window*>(window) && isPointerEvent(event->type);
    }

    // Events for this window, and keyboard mapping changes, which belong to no window.
    // While a press of ours is handled its pointer events wait for the reads.
    static Bool isPumpedEvent(Display*, XEvent* event, XPointer self) {
        const auto* me = reinterpret_cast<const X11ChildWindow*>(self);
        if (event->type == MappingNotify) return True;
        return event->xany.window == me->window && !(isPointerEvent(event->type) && me->handlingHere());
    }

    // Declared first, so that the connection outlives everything below.
    x11::DisplayHold hold;
    Display* display;
    Window window;
    Size size;
    WindowEvents* events;
    Visual* visual;
    int depth;
    x11::PixelFormat format;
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
    // Held until the window holds it; a window that could not be made leaves no
    // connection open.
    const x11::DisplayHold hold;
    Display* d = hold.display();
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
    // Releases and motion with a button down come with every press's implicit grab.
    attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask |
                            KeyPressMask | StructureNotifyMask;
    const unsigned long mask = CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask;

    const x11::RequestCheck check(d);
    const Window window = XCreateWindow(d, reinterpret_cast<Window>(parent), 0, 0, unsigned(width),
                                        unsigned(height), 0, depth, InputOutput, visual, mask, &attributes);
    if (check.failed()) return nullptr;  // no such parent
    XMapWindow(d, window);
    return new X11ChildWindow(d, window, {width, height}, events, visual, depth);
}

}  // namespace os
