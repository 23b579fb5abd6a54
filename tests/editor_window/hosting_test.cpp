// warpfx's editor in a host-like program of the test's own (hosting_program.h), where
// the host's windows do what real hosts do to them: vanish while the editor is open,
// never exist, or have no display behind them.
#include "tests/editor_window/hosting_program.h"

#include <cstdlib>

namespace {

using hosting::HostedEffect;

// The host's own error handler: what reaches it, and whether it is still in place.
int hostErrors = 0;
int countHostError(Display*, XErrorEvent*) {
    ++hostErrors;
    return 0;
}
XErrorHandler currentErrorHandler() {
    const XErrorHandler current = XSetErrorHandler(nullptr);
    XSetErrorHandler(current);
    return current;
}

class Hosting : public testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb";
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        hostErrors = 0;
        previousHandler = XSetErrorHandler(&countHostError);
        ASSERT_TRUE(host.ok()) << host.failure();
    }
    void TearDown() override {
        if (display) XCloseDisplay(display);
        XSetErrorHandler(previousHandler);
    }

    Display* display = nullptr;
    XErrorHandler previousHandler = nullptr;
    HostedEffect host{WARPFX_PLUGIN};
};

TEST_F(Hosting, AHostWindowDestroyedUnderTheOpenEditorLeavesItInertAndTheHostUntouched) {
    const Window top = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 320, 255);
    ASSERT_EQ(host.openEditor(top), 1);
    hosting::idleFor(host, 200);

    XDestroyWindow(display, top);
    XSync(display, False);
    // The pointer over where the editor was, moving, and a click there: nothing of it
    // may reach a window that is gone.
    hosting::xdotool("mousemove 100 100 click 1 mousemove 120 130");
    hosting::idleFor(host, 500);
    host.dispatch(effEditClose);

    EXPECT_EQ(hostErrors, 0) << "the plug-in's X errors reached the host's handler";
    EXPECT_EQ(currentErrorHandler(), &countHostError) << "the host's error handler was replaced";
    // The host's own errors still reach its handler.
    XMapWindow(display, top);
    XSync(display, False);
    EXPECT_EQ(hostErrors, 1);

    // The effect opens its editor again on a window that exists.
    const Window next = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 320, 255);
    EXPECT_EQ(host.openEditor(next), 1);
    hosting::idleFor(host, 100);
    host.dispatch(effEditClose);
    XDestroyWindow(display, next);
}

TEST_F(Hosting, OpenAnswersZeroForAWindowIdThatNamesNoWindow) {
    const Window top = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 320, 255);
    XDestroyWindow(display, top);
    XSync(display, False);
    EXPECT_EQ(host.openEditor(top), 0);
    hosting::idleFor(host, 100);
    host.dispatch(effEditClose);
    EXPECT_EQ(hostErrors, 0);
}

// Run with DISPLAY unset: the plug-in finds no display at all.
TEST(HostingWithoutDisplay, OpenAnswersZero) {
    if (std::getenv("DISPLAY") != nullptr) GTEST_SKIP() << "runs without an X display";
    HostedEffect host{WARPFX_PLUGIN};
    ASSERT_TRUE(host.ok()) << host.failure();
    EXPECT_EQ(host.openEditor(0x400001), 0);
    host.idle();
    host.dispatch(effEditClose);
}

}  // namespace
