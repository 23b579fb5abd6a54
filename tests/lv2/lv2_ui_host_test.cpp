// Our own LV2 UI host: loads the UI library, gives it an X11 parent window, idles it
// and sends port events as a host does, and records what it writes and touches. The
// UI's pixels are held against the VST 2 editor's, as plughost's screenshot shows it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <lv2/ui/ui.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/support/editor_driving.h"
#include "tests/host/support/host_test_support.h"
#include "tests/lv2/window_pixels.h"

namespace {

using namespace hosttest;
namespace fs = std::filesystem;

// The test process plays the host's side of the LV2 UI interface. The fixture loads the library
// and makes the parent window, and open() instantiates the UI and fetches its idle function. What
// the UI reports comes back through three C callbacks that fill the fixture's Record, while port
// events go in through the descriptor. The host gives the UI time only inside idleFor, so a test
// has to idle between an action and a look at the pixels or the record.
constexpr char kPluginUri[] = "urn:warpfx:effect";
constexpr int kWidth = 320;
constexpr int kHeight = 255;

// Equality compares the float exactly, so a test can demand a precise value such as {5, 0.35f}.
struct Write {
    uint32_t port;
    float value;
    bool operator==(const Write&) const = default;
};

// What the host saw, in order: "grab 4", "write 4 0.5", "release 4".
struct Record {
    // Keeps the order between touches and writes. An entry for a write names only the port; the
    // values are in writes, in the same order.
    std::vector<std::string> events;
    std::vector<Write> writes;
    int resizedWidth = 0;
    int resizedHeight = 0;
};

// The controller is the Record that instantiateWith passes in. Format 0 means a single plain
// float, so size and format are checked before the buffer is read; a failed ASSERT leaves only
// this callback, with nothing recorded.
void writePort(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t format,
               const void* buffer)
{
    auto* record = static_cast<Record*>(controller);
    ASSERT_EQ(size, sizeof(float));
    ASSERT_EQ(format, 0u);
    const float value = *static_cast<const float*>(buffer);
    record->writes.push_back({port, value});
    record->events.push_back("write " + std::to_string(port));
}

void touchPort(LV2UI_Feature_Handle handle, uint32_t port, bool grabbed)
{
    static_cast<Record*>(handle)->events.push_back((grabbed ? "grab " : "release ") +
                                                   std::to_string(port));
}

// Only records the request and leaves the parent window as it is. Zero tells the UI that the
// resize succeeded.
int resizeUi(LV2UI_Feature_Handle handle, int width, int height)
{
    auto* record = static_cast<Record*>(handle);
    record->resizedWidth = width;
    record->resizedHeight = height;
    return 0;
}

class Lv2UiHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb";
        // RTLD_NOW resolves the library's functions at load, so a missing symbol fails here with
        // dlerror's text and not in the middle of a test. RTLD_LOCAL keeps its symbols out of the
        // lookup for libraries loaded later.
        library = dlopen((std::string(LV2_BUNDLE_DIR) + "/warpfx_ui.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        auto* entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
        ASSERT_NE(entry, nullptr);
        descriptor = entry(0);
        ASSERT_NE(descriptor, nullptr);
        EXPECT_STREQ(descriptor->URI, "urn:warpfx:effect:ui");
        // Hosts count up from 0 until they get null, so this says that the library offers exactly
        // one UI.
        EXPECT_EQ(entry(1), nullptr);

        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // Larger than the 320 x 255 UI, so the parent does not clip it.
        parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0, 0, 0);
        XMapWindow(display, parent);
        // The UI is given the window's ID but not this connection. The server must have handled
        // the creation before a request for that ID arrives over another connection.
        XSync(display, False);
    }

    void TearDown() override
    {
        // The order matters: cleanup runs code from the library and takes down a window inside the
        // parent, so it comes before closing the display, which destroys the parent, and before
        // dlclose. The null checks are needed because TearDown also runs after SetUp has skipped
        // or failed halfway.
        if (ui != nullptr) descriptor->cleanup(ui);
        if (display != nullptr) XCloseDisplay(display);
        if (library != nullptr) dlclose(library);
    }

    std::vector<LV2_Feature> allFeatures()
    {
        // The parent's window ID travels in the data pointer itself, not behind it. The refusal
        // test removes features by position, so the parent must stay first and the idle interface
        // last.
        return {{LV2_UI__parent, reinterpret_cast<void*>(parent)},
                {LV2_UI__resize, &resize},
                {LV2_UI__touch, &touch},
                {LV2_UI__idleInterface, nullptr}};
    }

    LV2UI_Handle instantiateWith(std::vector<LV2_Feature> features, const char* uri = kPluginUri)
    {
        // The list points into the by-value parameter, so it and the feature structs live only for
        // this call. The resize and touch structs behind them are fixture members and outlast it.
        // A null pointer ends the list.
        std::vector<const LV2_Feature*> list;
        for (const LV2_Feature& feature : features) list.push_back(&feature);
        list.push_back(nullptr);
        // Cleared so that a refused instantiation cannot leave an earlier window's ID behind.
        widget = nullptr;
        return descriptor->instantiate(descriptor, uri, LV2_BUNDLE_DIR, writePort, &record, &widget,
                                       list.data());
    }

    void open()
    {
        ui = instantiateWith(allFeatures());
        ASSERT_NE(ui, nullptr);
        auto* idleInterface = static_cast<const LV2UI_Idle_Interface*>(
            descriptor->extension_data(LV2_UI__idleInterface));
        ASSERT_NE(idleInterface, nullptr);
        idle = idleInterface->idle;
        // Gives the UI time to draw before a test reads its window.
        idleFor(std::chrono::milliseconds(300));
    }

    void idleFor(std::chrono::milliseconds span)
    {
        const auto end = std::chrono::steady_clock::now() + span;
        while (std::chrono::steady_clock::now() < end) {
            // A nonzero result would mean that the UI has been closed, which no test here does
            // while idling.
            EXPECT_EQ(idle(ui), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Idles the UI while xdotool plays the user's part.
    void whileIdling(const std::vector<std::string>& xdotool)
    {
        // The shell receives xdotool's path as $0 and its arguments as $@, which avoids quoting
        // them. The echo gives a sign of success on stdout, since these mouse and key commands
        // print nothing themselves.
        std::vector<std::string> argv{"/bin/sh", "-c", "\"$0\" \"$@\" && echo finished", XDOTOOL};
        argv.insert(argv.end(), xdotool.begin(), xdotool.end());
        ChildProcess user(argv, freshTestDir());
        // Waiting for the child without idling would leave the UI no chance to follow the input as
        // it happens. The loop ends at the first output on either stream, or after 1000 rounds of
        // 20 ms, about 20 seconds.
        for (int i = 0; i < 1000 && user.out().empty() && user.err().empty(); ++i) {
            idleFor(std::chrono::milliseconds(20));
        }
        const ProcessResult result = user.wait(std::chrono::seconds(30));
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The last input events can still be queued when xdotool exits.
        idleFor(std::chrono::milliseconds(200));
    }

    // For an X11 UI the widget is the window ID itself, cast to a pointer.
    Window uiWindow() const { return reinterpret_cast<Window>(widget); }

    // The UI's window as the X server shows it.
    Image windowPixels() { return lv2test::windowPixels(display, uiWindow(), kWidth, kHeight); }

    // A point of the UI's window in screen pixels.
    std::vector<std::string> at(int x, int y)
    {
        // xdotool moves the pointer in screen coordinates. They are worked out when at() is
        // called, so the window must not move before the command runs.
        int screenX = 0, screenY = 0;
        Window child = 0;
        XTranslateCoordinates(display, uiWindow(), DefaultRootWindow(display), x, y, &screenX,
                              &screenY, &child);
        // With --sync xdotool waits until the pointer has moved, so a following button press lands
        // at the new place.
        return {"mousemove", "--sync", std::to_string(screenX), std::to_string(screenY)};
    }

    void* library = nullptr;
    const LV2UI_Descriptor* descriptor = nullptr;
    Display* display = nullptr;
    Window parent = 0;
    Record record;
    // These two hold the address of record. Resetting it by assignment, as the drag test does,
    // keeps that address valid.
    LV2UI_Resize resize{&record, resizeUi};
    LV2UI_Touch touch{&record, touchPort};
    LV2UI_Widget widget = nullptr;
    LV2UI_Handle ui = nullptr;
    int (*idle)(LV2UI_Handle) = nullptr;
};

TEST_F(Lv2UiHost, OpensInsideTheParentWithTheVst2EditorsPixels)
{
    open();
    ASSERT_NE(widget, nullptr);
    Window root = 0, parentOfUi = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    ASSERT_TRUE(XQueryTree(display, uiWindow(), &root, &parentOfUi, &children, &count));
    // XQueryTree allocates the child list, which is not needed here but still has to be freed.
    if (children != nullptr) XFree(children);
    EXPECT_EQ(parentOfUi, parent);
    EXPECT_EQ(record.resizedWidth, kWidth);
    EXPECT_EQ(record.resizedHeight, kHeight);

    const fs::path dir = freshTestDir();
    const ProcessResult vst2 = runPlughost(
        {"editor", WARPFX_PLUGIN, "--screenshot", (dir / "vst2.png").string(), "--after", "1000"});
    ASSERT_EQ(vst2.exitCode, 0) << vst2.err;
    // plughost's window may have covered ours: the UI repaints what it gets exposed.
    idleFor(std::chrono::milliseconds(300));
    const Image vst2Pixels = loadPng(dir / "vst2.png");
    const Image lv2Pixels = windowPixels();
    EXPECT_EQ(vst2Pixels.width, kWidth);
    EXPECT_EQ(vst2Pixels.height, kHeight);
    EXPECT_EQ(lv2test::differingPixels(lv2Pixels, vst2Pixels), 0);
    EXPECT_TRUE(record.writes.empty()) << "opening writes no port";
}

TEST_F(Lv2UiHost, PortEventsMoveTheFadersAndDisplays)
{
    open();
    const Image before = windowPixels();
    const float pitch = 0.9f;
    const double wrongFormat = 0.1;
    // Only this event may have an effect: ports 0 to 3 are audio and the controls start at 4, so 5
    // is Pitch. The others must be ignored: port 6 gets eight bytes where a float has four, port 2
    // is an audio output, and port 99 does not exist.
    descriptor->port_event(ui, 5, sizeof pitch, 0, &pitch);
    descriptor->port_event(ui, 6, sizeof wrongFormat, 0, &wrongFormat);
    descriptor->port_event(ui, 2, sizeof pitch, 0, &pitch);
    descriptor->port_event(ui, 99, sizeof pitch, 0, &pitch);
    idleFor(std::chrono::milliseconds(200));
    const Image after = windowPixels();

    // Only the Pitch fader (x 139 to 154) and its display (136 to 157, y 230 to 241) change.
    const lv2test::Difference difference = lv2test::differenceByColumns(before, after, 136, 157);
    // The threshold asks for a clearly moved handle, not a few stray pixels.
    EXPECT_GT(difference.inside, 100);
    EXPECT_EQ(difference.outside, 0);
    EXPECT_TRUE(record.writes.empty()) << "a port event is not echoed back";
}

TEST_F(Lv2UiHost, DragAndCtrlClickWriteThePortsBetweenGrabAndRelease)
{
    open();
    // The Warp fader's handle at 0.2: x 111 to 126, its centre 182 pixels down. Dragged up.
    std::vector<std::string> drag = at(119, 182);
    drag.insert(drag.end(), {"mousedown", "1"});
    // The pauses are ten times the idle interval, so the UI can see the drag as separate steps.
    for (const auto& step : {at(119, 170), at(119, 150), at(119, 130)}) {
        drag.insert(drag.end(), {"sleep", "0.1"});
        drag.insert(drag.end(), step.begin(), step.end());
    }
    drag.insert(drag.end(), {"sleep", "0.1", "mouseup", "1"});
    whileIdling(drag);

    // The least a drag can leave is a grab, one write and a release. The check also guards front()
    // and back() against an empty list.
    ASSERT_GE(record.events.size(), 3u);
    EXPECT_EQ(record.events.front(), "grab 4");
    EXPECT_EQ(record.events.back(), "release 4");
    ASSERT_FALSE(record.writes.empty());
    for (const Write& write : record.writes) EXPECT_EQ(write.port, 4u);
    // 52 of the track's 144 pixels up from 0.2.
    EXPECT_GT(record.writes.back().value, 0.5f);
    // 52 / 144 is about 0.36, so the fader should end near 0.56.
    EXPECT_LT(record.writes.back().value, 0.6f);
    // Everything between the first and last entry must be a write to port 4, so a second grab or
    // an early release fails.
    for (size_t i = 1; i + 1 < record.events.size(); ++i) {
        EXPECT_EQ(record.events[i], "write 4") << i;
    }

    // Ctrl+click on the Pitch fader, moved away from its default first: back to 0.35.
    const float pitch = 0.8f;
    descriptor->port_event(ui, 5, sizeof pitch, 0, &pitch);
    idleFor(std::chrono::milliseconds(100));
    // Drops the drag's entries, so that front() and back() below speak of the Ctrl+click alone.
    record = Record{};
    std::vector<std::string> reset = at(147, 100);
    reset.insert(reset.end(), {"keydown", "ctrl", "click", "1", "keyup", "ctrl"});
    whileIdling(reset);
    ASSERT_FALSE(record.writes.empty()) << testing::PrintToString(record.events);
    // Exact equality: the reset must give the default itself, not a value derived from a pixel
    // position.
    EXPECT_EQ(record.writes.back(), (Write{5, 0.35f}));
    EXPECT_EQ(record.events.front(), "grab 5");
    EXPECT_EQ(record.events.back(), "release 5");
}

// A host that lacks what the UI needs hears why from instantiate, and gets no UI.
TEST_F(Lv2UiHost, HostsLackingWhatTheUiNeedsGetNoUiAndAReason)
{
    std::vector<LV2_Feature> noParent = allFeatures();
    noParent.erase(noParent.begin());
    std::vector<LV2_Feature> noIdle = allFeatures();
    noIdle.pop_back();
    std::vector<LV2_Feature> goneParent = allFeatures();
    // The feature is present but its ID should name no window. Xlib's default error handler ends
    // the process on such an ID, so a UI that uses Xlib has to catch the error to return null.
    goneParent[0].data = reinterpret_cast<void*>(uintptr_t(0x7fffff0));
    struct Case {
        const char* what;
        std::vector<LV2_Feature> features;
        const char* uri;
        const char* reason;
    };
    const Case cases[] = {
        {"no parent window", noParent, kPluginUri, "no parent window (" LV2_UI__parent ")"},
        {"no idle calls", noIdle, kPluginUri, "does not call the UI's idle (" LV2_UI__idleInterface ")"},
        {"another plug-in", allFeatures(), "urn:someone-else:plugin",
         "asked to show urn:someone-else:plugin, which is not warpfx"},
        {"a parent window that is gone", goneParent, kPluginUri, "no window inside the host's parent"},
    };
    for (const Case& c : cases) {
        // Each capture must be fetched before the next one starts. EXPECT is used in this loop
        // because an ASSERT between the two calls could leave the capture open.
        testing::internal::CaptureStderr();
        EXPECT_EQ(instantiateWith(c.features, c.uri), nullptr) << c.what;
        EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr(c.reason)) << c.what;
    }

    // A host without touch or resize still gets its UI.
    ui = instantiateWith({{LV2_UI__parent, reinterpret_cast<void*>(parent)},
                          {LV2_UI__idleInterface, nullptr}});
    // Stored in ui, unlike the refused cases, so that TearDown cleans it up.
    ASSERT_NE(ui, nullptr);
}

}  // namespace
