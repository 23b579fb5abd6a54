// A top-level window on the test's own connection to the X server, with a child
// window of the backend inside it, as a host would have it.
#pragma once

// GoogleTest before Xlib: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/os.h"

namespace x11test {

struct RecordingEvents : os::WindowEvents {
    int paints = 0;
    std::vector<std::pair<os::Point, int>> presses;
    std::vector<float> wheels;
    void onPaint() override { ++paints; }
    void onMouseDown(os::Point where, int buttons) override { presses.push_back({where, buttons}); }
    void onWheel(os::Point, float distance, int) override { wheels.push_back(distance); }
};

// Reads as the controls' drag loops do: the buttons, then the pointer, then an idle
// pass (a pump and a short sleep), for as long as the left button is down.
struct DragReader : os::WindowEvents {
    struct Read {
        int buttons;
        os::Point where;
    };
    os::ChildWindow* window = nullptr;
    std::vector<Read> reads;
    std::function<void()> duringDrag;  // runs once, after the first pass
    void onPaint() override {}
    void onMouseDown(os::Point, int) override {
        for (int pass = 0; pass < 2000; ++pass) {
            const int buttons = os::mouseButtons();
            reads.push_back({buttons, window->pointerPosition()});
            if (!(buttons & os::kButtonLeft)) return;
            if (pass == 0 && duringDrag) duringDrag();
            window->pumpEvents();
            os::sleepMilliseconds(4);
        }
    }
    void onWheel(os::Point, float, int) override {}
};

// Polls until the condition holds, for at most five seconds.
inline bool waitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        os::sleepMilliseconds(5);
    }
    return condition();
}

inline void xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
}

inline bool viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

class X11Window : public testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 48;

    void SetUp() override {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs an X display (run under scripts/with-xvfb)";
        top = XCreateSimpleWindow(display, DefaultRootWindow(display), 50, 40, 400, 300, 0, 0, 0);
        XMapWindow(display, top);
        XSync(display, False);
        ASSERT_TRUE(waitUntil([&] { return viewable(display, top); }));
        child.reset(os::createChildWindow(reinterpret_cast<os::WindowHandle>(top), kWidth, kHeight, &events));
        ASSERT_NE(child, nullptr);
        childId = reinterpret_cast<Window>(child->handle());
        ASSERT_TRUE(waitUntil([&] { return viewable(display, childId); }));
    }

    void TearDown() override {
        child.reset();
        if (display) {
            XDestroyWindow(display, top);
            XCloseDisplay(display);
        }
    }

    // A point of the child window in screen pixels.
    os::Point onChild(int x, int y) const {
        const os::Point origin = child->screenOrigin();
        return {origin.x + x, origin.y + y};
    }

    Display* display = nullptr;
    Window top = 0;
    Window childId = 0;
    RecordingEvents events;
    std::unique_ptr<os::ChildWindow> child;
};

}  // namespace x11test
