// warpfx's editor in a host-like program of the test's own (hosting_program.h), where
// the host's windows do what real hosts do to them: vanish while the editor is open,
// never exist, or have no display behind them.
#include "tests/editor_window/hosting_program.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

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

// The frame's pixels as the server shows them.
std::vector<unsigned long> shownPixels(Display* display, Window window) {
    std::vector<unsigned long> pixels;
    XImage* image = XGetImage(display, window, 0, 0, 320, 255, AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 320; ++x) pixels.push_back(XGetPixel(image, x, y));
    XDestroyImage(image);
    return pixels;
}

// As in Ardour's plug-in window: the keyboard focus on a top-level window 72 pixels
// wider than the editor (a toolbar sits beside it), or on a hidden window of the
// host's toolkit inside it; the editor in a child window of the same size as itself.
TEST_F(Hosting, FocusOnTheHostsTopLevelWindowLetsHoverHighlightAndArrowKeysStep) {
    const Window top = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 392, 255);
    const Window socket = hosting::makeWindow(display, top, 72, 0, 320, 255);
    const Window hidden = XCreateWindow(display, top, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    XMapWindow(display, hidden);
    const Window elsewhere = hosting::makeWindow(display, DefaultRootWindow(display), 600, 0, 100, 100);
    ASSERT_EQ(host.openEditor(socket), 1);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display, socket, &root, &parent, &children, &count);
    ASSERT_EQ(count, 1u);
    const Window frame = children[0];
    XFree(children);

    // A key tapped while the pointer is over the editor reaches the editor's window
    // when the focus is above it; a toolkit's hidden focus window keeps the key
    // events on the host's connection, and the editor sees the key while it is held.
    struct Case {
        const char* name;
        Window focus;
        bool focused;
        const char* keys;
    };
    for (const Case& c : {Case{"the top-level window", top, true, "key Up"},
                          Case{"a hidden window in it", hidden, true, "keydown Up"},
                          Case{"another top-level window", elsewhere, false, "key Up"}}) {
        XSetInputFocus(display, c.focus, RevertToParent, CurrentTime);
        XSync(display, False);
        hosting::xdotool("mousemove 300 10");  // over the top-level window, off the editor
        hosting::idleFor(host, 200);
        const std::vector<unsigned long> plain = shownPixels(display, frame);
        hosting::xdotool("mousemove " + std::to_string(72 + 119) + " 100");  // the "Warp" fader
        // Either it comes, or in half a second it has not.
        const auto within = [&](const std::function<bool()>& condition) {
            if (c.focused) return hosting::idleUntil(host, condition);
            hosting::idleFor(host, 500);
            return condition();
        };
        EXPECT_EQ(within([&] { return shownPixels(display, frame) != plain; }), c.focused) << c.name;

        const float warp = host.parameter(0);
        const size_t before = host.automations().size();
        hosting::xdotool(c.keys);
        const bool stepped = within([&] { return host.automations().size() > before; });
        hosting::xdotool("keyup Up");
        hosting::idleFor(host, 200);
        EXPECT_EQ(stepped, c.focused) << c.name;
        if (c.focused && stepped) {
            EXPECT_NEAR(host.automations()[before].value, warp + 0.01f, 1e-6) << c.name;
        }
    }
    host.dispatch(effEditClose);
    XDestroyWindow(display, top);
    XDestroyWindow(display, elsewhere);
}

// The descriptors this process has open: one per X connection among them.
int openDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
}

// Hosts load, open and unload a plug-in many times in one run (a scan, a user
// trying effects). The plug-in's X connection goes with its last window, or with the
// library: a server takes only so many clients, and connections left behind would
// soon shut out every new one, the host's own windows too. Each load also closes and
// reopens the editor on a fresh connection, once after an open that failed. No
// other effect keeps the library loaded meanwhile.
TEST(HostingCycles, LoadOpenAndUnloadThreeHundredTimesLeavesNoConnectionOpen) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb";
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    hostErrors = 0;
    const XErrorHandler previousHandler = XSetErrorHandler(&countHostError);
    const Window top = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 320, 255);
    const Window gone = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 320, 255);
    XDestroyWindow(display, gone);
    XSync(display, False);
    const int before = openDescriptors();
    for (int cycle = 0; cycle < 300; ++cycle) {
        HostedEffect cycled{WARPFX_PLUGIN};
        ASSERT_TRUE(cycled.ok()) << cycled.failure();
        ASSERT_EQ(cycled.openEditor(top), 1) << "cycle " << cycle;
        cycled.idle();
        switch (cycle % 3) {
            case 0:  // closed, then unloaded
                cycled.dispatch(effEditClose);
                break;
            case 1:  // unloaded with the editor still open
                break;
            default:
                cycled.dispatch(effEditClose);
                ASSERT_EQ(cycled.openEditor(gone), 0) << "cycle " << cycle;
                ASSERT_EQ(cycled.openEditor(top), 1) << "cycle " << cycle;
                cycled.idle();
                cycled.dispatch(effEditClose);
                break;
        }
    }
    EXPECT_EQ(openDescriptors(), before);
    Display* another = XOpenDisplay(nullptr);
    EXPECT_NE(another, nullptr) << "the server takes no more clients";
    if (another) XCloseDisplay(another);
    EXPECT_EQ(hostErrors, 0);
    XDestroyWindow(display, top);
    XCloseDisplay(display);
    XSetErrorHandler(previousHandler);
}

// Ardour's case again, the focus on the host's hidden window: the key events go to
// the host alone, and the editor still sees every tap, however short, and a held key
// once per tick.
TEST_F(Hosting, TapsOfAnyLengthStepOnceEachAndAHeldKeyStepsOncePerTick) {
    const Window top = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 392, 255);
    const Window socket = hosting::makeWindow(display, top, 72, 0, 320, 255);
    const Window hidden = XCreateWindow(display, top, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    XMapWindow(display, hidden);
    ASSERT_EQ(host.openEditor(socket), 1);
    XSetInputFocus(display, hidden, RevertToParent, CurrentTime);
    XSync(display, False);
    hosting::xdotool("mousemove " + std::to_string(72 + 119) + " 100");  // the "Warp" fader
    hosting::idleFor(host, 300);
    const float warp = host.parameter(0);

    // Each tap a few milliseconds long, and well apart from the next one's tick.
    for (int tap = 1; tap <= 10; ++tap) {
        hosting::xdotool("keydown Up sleep 0.004 keyup Up");
        hosting::idleFor(host, 250);
    }
    ASSERT_EQ(host.automations().size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_NEAR(host.automations()[i].value, warp + 0.01f * float(i + 1), 1e-5) << "tap " << i + 1;

    hosting::xdotool("keydown Up");
    hosting::idleFor(host, 1000);
    hosting::xdotool("keyup Up");
    hosting::idleFor(host, 300);
    const size_t held = host.automations().size() - 10;
    RecordProperty("steps_while_held", int(held));
    EXPECT_GE(held, 8u);
    EXPECT_LE(held, 12u);
    host.dispatch(effEditClose);
    XDestroyWindow(display, top);
}

// Hosts that keep the keys pass them on through the dispatcher.
TEST_F(Hosting, ArrowKeysTheHostPassesOnStepOncePerPress) {
    const Window top = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 320, 255);
    ASSERT_EQ(host.openEditor(top), 1);
    XSetInputFocus(display, top, RevertToParent, CurrentTime);
    XSync(display, False);
    hosting::xdotool("mousemove 119 100");
    hosting::idleFor(host, 300);
    const float warp = host.parameter(0);
    for (int press = 1; press <= 5; ++press) {
        EXPECT_EQ(host.dispatch(effEditKeyDown, 0, VKEY_DOWN), 1);
        EXPECT_EQ(host.dispatch(effEditKeyUp, 0, VKEY_DOWN), 0);
        hosting::idleFor(host, 250);
    }
    ASSERT_EQ(host.automations().size(), 5u);
    EXPECT_NEAR(host.automations().back().value, warp - 0.05f, 1e-5);
    host.dispatch(effEditClose);
    XDestroyWindow(display, top);
}

// A host call that waited for the drag's release would take the whole hold (two
// seconds here); one that returns at once takes a few milliseconds, more under a
// sanitizer on a busy machine. The bound tells the two apart without timing the
// machine; the figures themselves are recorded as properties.
constexpr int kWaitedForTheDragMs = 500;

// The editor's own window inside the window the host gave it.
Window frameWindowIn(Display* display, Window parent) {
    Window root = 0, above = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(display, parent, &root, &above, &children, &count);
    const Window frame = count == 1 ? children[0] : 0;
    if (children) XFree(children);
    return frame;
}

// A drag held for two seconds in one instance's editor while a second instance's
// editor is open beside it, both idled by the host every 10 ms: no idle call (nor
// the host's setting of another parameter) waits for the release, the other editor
// shows what the host sets meanwhile, and the
// drag sends what a drag always sent: its edit bracket and a value per stop.
TEST_F(Hosting, ADragHeldForTwoSecondsHoldsNoIdleCallAndAnotherEditorKeepsRunning) {
    HostedEffect other{WARPFX_PLUGIN};
    ASSERT_TRUE(other.ok()) << other.failure();
    const Window left = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 320, 255);
    const Window right = hosting::makeWindow(display, DefaultRootWindow(display), 400, 0, 320, 255);
    ASSERT_EQ(host.openEditor(left), 1);
    ASSERT_EQ(other.openEditor(right), 1);
    const Window otherFrame = frameWindowIn(display, right);
    ASSERT_NE(otherFrame, 0u);
    for (int i = 0; i < 30; ++i) {
        host.idle();
        other.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const std::vector<unsigned long> otherBefore = shownPixels(display, otherFrame);

    // The user, on a thread of its own: on the "Warp" fader at value 1, down half
    // its track, then past its end, each stop held half a second.
    std::thread user([] {
        hosting::xdotool("mousemove 119 66 mousedown 1 sleep 0.6 mousemove 119 138 sleep 0.6 "
                         "mousemove 119 240 sleep 0.8 mouseup 1");
    });
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    Clock::duration longest{};
    int idles = 0;
    bool otherRedrawn = false;
    bool otherSet = false;
    bool heldWhenSet = false;
    while (Clock::now() - start < std::chrono::milliseconds(2300)) {
        for (HostedEffect* effect : {&host, &other}) {
            const auto before = Clock::now();
            effect->idle();
            longest = std::max(longest, Clock::now() - before);
        }
        ++idles;
        if (!otherSet && Clock::now() - start > std::chrono::milliseconds(1000)) {
            heldWhenSet = host.endEdits() == 0;
            other.setParameter(0, 0.9f);
            // The host moves another parameter of the dragged instance too.
            const auto before = Clock::now();
            host.setParameter(1, 0.8f);
            longest = std::max(longest, Clock::now() - before);
            otherSet = true;
        }
        if (otherSet && !otherRedrawn && host.endEdits() == 0)
            otherRedrawn = shownPixels(display, otherFrame) != otherBefore;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    user.join();
    ASSERT_TRUE(hosting::idleUntil(host, [&] { return host.endEdits() == 1; }));

    const auto longestMs = std::chrono::duration_cast<std::chrono::milliseconds>(longest).count();
    RecordProperty("longest_idle_ms", int(longestMs));
    RecordProperty("idle_calls", 2 * idles);
    EXPECT_LT(longestMs, kWaitedForTheDragMs) << "the longest idle call, of " << 2 * idles;
    EXPECT_TRUE(heldWhenSet) << "the drag was still held when the host set the other's value";
    EXPECT_TRUE(otherRedrawn) << "the other editor showed the host's value during the drag";
    EXPECT_EQ(host.beginEdits(), 1);
    ASSERT_EQ(host.automations().size(), 3u);
    const float stops[] = {1.0f, 0.5f, 0.0f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(host.automations()[i].index, 0) << i;
        EXPECT_FLOAT_EQ(host.automations()[i].value, stops[i]) << i;
    }
    EXPECT_TRUE(other.automations().empty());
    EXPECT_EQ(other.beginEdits(), 0);
    host.dispatch(effEditClose);
    other.dispatch(effEditClose);
    XDestroyWindow(display, left);
    XDestroyWindow(display, right);
}

// The host closes the editor, or unloads the effect, while a drag is held: the drag
// ends at once with its end edit, and the next editor opens and drags as usual.
TEST_F(Hosting, ClosingTheEditorOrTheEffectDuringADragEndsIt) {
    const Window top = hosting::makeWindow(display, DefaultRootWindow(display), 0, 0, 320, 255);
    for (const bool unload : {false, true}) {
        SCOPED_TRACE(unload ? "the effect" : "the editor");
        HostedEffect effect{WARPFX_PLUGIN};
        ASSERT_TRUE(effect.ok()) << effect.failure();
        ASSERT_EQ(effect.openEditor(top), 1);
        hosting::idleFor(effect, 200);
        hosting::xdotool("mousemove 119 66 mousedown 1");
        ASSERT_TRUE(hosting::idleUntil(effect, [&] { return effect.beginEdits() == 1; }));
        hosting::xdotool("mousemove 119 138");
        ASSERT_TRUE(hosting::idleUntil(effect, [&] { return effect.automations().size() == 2; }));
        if (unload) {
            effect.closeEffect();
            EXPECT_EQ(effect.endEdits(), 1);
            hosting::xdotool("mouseup 1");
            continue;
        }
        const auto before = std::chrono::steady_clock::now();
        effect.dispatch(effEditClose);
        EXPECT_LT(std::chrono::steady_clock::now() - before,
                  std::chrono::milliseconds(kWaitedForTheDragMs));
        EXPECT_EQ(effect.endEdits(), 1);
        hosting::xdotool("mouseup 1");
        EXPECT_EQ(frameWindowIn(display, top), 0u) << "the editor's window is gone";
        ASSERT_EQ(effect.openEditor(top), 1);
        hosting::xdotool("mousemove 119 66 mousedown 1 mousemove 119 138 mouseup 1");
        EXPECT_TRUE(hosting::idleUntil(effect, [&] { return effect.endEdits() == 2; }));
        effect.dispatch(effEditClose);
    }
    XDestroyWindow(display, top);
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
