/*
 * Implements the editor window with Xlib on a display connection of its own. The constructor
 * returns once the window is mapped, since the plug-in will use its id from another connection. A
 * close request or an outside destruction only sets flags in handleEvents(); the window and
 * connection are released in the destructor, which gives the caller time to close the editor
 * first. Capturing converts the server's pixels to RGBA through the colour masks of the image.
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "host/editor_window.h"
#include "host/host_error.h"

namespace {

// One 8-bit colour component out of a pixel, for any mask the visual uses.
class ComponentMask {
public:
    // Finds the position and width of the mask's lowest run of ones: 0xF800 gives shift 11 and 5
    // bits. A zero mask must return early, as the first loop would never meet a set bit.
    explicit ComponentMask(unsigned long mask) : mask_(mask) {
        if (mask == 0) return;
        while (((mask >> shift_) & 1) == 0) ++shift_;
        while (((mask >> (shift_ + bits_)) & 1) != 0) ++bits_;
    }
    uint8_t extract(unsigned long pixel) const {
        if (bits_ == 0) return 0;
        const unsigned long value = (pixel & mask_) >> shift_;
        const unsigned long maximum = (1ul << bits_) - 1;
        // Scales to 0..255, rounding to nearest. With 5 bits the maximum is 31, so 16 becomes (16
        // * 255 + 15) / 31 = 132, and 31 becomes exactly 255.
        return static_cast<uint8_t>((value * 255 + maximum / 2) / maximum);
    }

private:
    unsigned long mask_;
    int shift_ = 0;
    int bits_ = 0;
};

class X11EditorWindow : public EditorWindow {
public:
    X11EditorWindow(const std::string& title, int width, int height) {
        display_ = XOpenDisplay(nullptr);
        if (display_ == nullptr) {
            const char* name = std::getenv("DISPLAY");
            throw HostError(name ? std::string("cannot open the X display '") + name + "'"
                                 : std::string("cannot open an X display: DISPLAY is not set"));
        }
        const int screen = DefaultScreen(display_);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), 0, 0, static_cast<unsigned>(width),
                                      static_cast<unsigned>(height), 0, BlackPixel(display_, screen),
                                      BlackPixel(display_, screen));
        XStoreName(display_, window_, title.c_str());
        // The owner properties and size limits are set before mapping, because window managers
        // read them when the window first appears.
        describeOwner();
        setFixedSize(width, height);
        closeAtom_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        // Asks the window manager to send a message when the user closes the window; without this
        // protocol it may simply cut the client's connection.
        XSetWMProtocols(display_, window_, &closeAtom_, 1);
        // Must come before mapping: the wait below relies on this mask for its MapNotify and would
        // otherwise block forever. It also brings the DestroyNotify that handleEvents() looks for.
        XSelectInput(display_, window_, StructureNotifyMask);
        XMapWindow(display_, window_);
        // The plug-in creates its child window on a connection of its own, so the
        // window must exist on the server, mapped, before its id is handed over.
        XEvent event;
        do {
            XWindowEvent(display_, window_, StructureNotifyMask, &event);
        } while (event.type != MapNotify);
        XSync(display_, False);
    }

    ~X11EditorWindow() override {
        // Destroying an id that no longer exists would raise an X error, and Xlib's default
        // handler for those ends the process.
        if (!destroyed_) XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    void* parentHandle() const override { return reinterpret_cast<void*>(static_cast<uintptr_t>(window_)); }

    void resize(int width, int height) override {
        // The limits go first: while minimum and maximum still name the old size, a window manager
        // may refuse the new one.
        setFixedSize(width, height);
        XResizeWindow(display_, window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
        // Waits until the server has processed the resize, so that the plug-in's own connection
        // sees the new size.
        XSync(display_, False);
    }

    bool handleEvents() override {
        // XPending also flushes queued requests and returns without waiting, so XNextEvent is
        // called just when an event is there and cannot block.
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == closeAtom_) closed_ = true;
            if (event.type == DestroyNotify && event.xdestroywindow.window == window_) {
                closed_ = true;
                // Something other than the destructor destroyed the window; remembered apart from
                // closed_, because after an ordinary close request the window still exists.
                destroyed_ = true;
            }
        }
        return !closed_;
    }

    ScreenPoint editorOrigin() const override {
        int x = 0;
        int y = 0;
        Window child;
        // Translates the window's 0,0 to root coordinates, which leaves out any frame the window
        // manager added. The call requires the child argument, but its result is not used.
        XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        return {x, y};
    }

    CapturedImage capture(int width, int height) const override {
        XSync(display_, False);
        XImage* image = XGetImage(display_, window_, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                  AllPlanes, ZPixmap);
        if (image == nullptr) throw HostError("cannot read the editor's window back from the X server");
        const ComponentMask red(image->red_mask), green(image->green_mask), blue(image->blue_mask);
        CapturedImage captured{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
        uint8_t* out = captured.rgba.data();
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                *out++ = red.extract(pixel);
                *out++ = green.extract(pixel);
                *out++ = blue.extract(pixel);
                *out++ = 255;
            }
        }
        // Frees the pixel data along with the image, so it comes after the last XGetPixel.
        XDestroyImage(image);
        return captured;
    }

private:
    // The process, machine and class, by which window managers and tools such as
    // xdotool's search find the window.
    void describeOwner() {
        // XClassHint takes pointers to non-const characters, hence local arrays instead of string
        // literals.
        char name[] = "plughost";
        char className[] = "Plughost";
        XClassHint hint{name, className};
        XSetClassHint(display_, window_, &hint);
        // One byte larger than the length passed to gethostname and zeroed, so the name stays
        // terminated even if it is cut short.
        char host[HOST_NAME_MAX + 1] = {};
        if (gethostname(host, sizeof host - 1) == 0) {
            char* names[] = {host};
            XTextProperty machine{};
            if (XStringListToTextProperty(names, 1, &machine)) {
                XSetWMClientMachine(display_, window_, &machine);
                XFree(machine.value);
            }
        }
        // Xlib expects format 32 property data as an array of long, even where long has 64 bits,
        // so the process id is widened before its address is passed.
        const long pid = static_cast<long>(getpid());
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_PID", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }

    void setFixedSize(int width, int height) {
        XSizeHints* hints = XAllocSizeHints();
        hints->flags = PMinSize | PMaxSize;
        // Equal minimum and maximum tell the window manager that the window is not resizable, so
        // resize() has to renew them for each new size.
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(display_, window_, hints);
        XFree(hints);
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    Atom closeAtom_ = 0;
    bool closed_ = false;
    bool destroyed_ = false;
};

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::create(const std::string& title, int width, int height) {
    return std::make_unique<X11EditorWindow>(title, width, height);
}
