// A real LV2 host opens the UI: jalv.gtk3 on a JACK server of the test's own with the
// dummy backend, in the test's X server. The UI shows the VST 2 editor's pixels, and
// the control values jalv starts with reach the faders through port events.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/support/editor_driving.h"
#include "tests/host/support/host_test_support.h"
#include "tests/lv2/foreign_host.h"
#include "tests/lv2/window_pixels.h"

namespace {

using namespace hosttest;
namespace fs = std::filesystem;

constexpr int kWidth = 320;
constexpr int kHeight = 255;

class JalvHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb";
        if (std::string(JALV_GTK3).empty() || std::string(JACKD).empty() || std::string(JACK_WAIT).empty()) {
            GTEST_SKIP() << "jalv.gtk3 or JACK is not installed (scripts/setup installs them)";
        }
        // jalv.gtk3 hangs at its start with the address or the thread sanitizer's
        // runtime preloaded, before it loads any plug-in, even for --help; the UI is
        // held to the sanitizers by our own host.
        if (!std::string(FOREIGN_HOST_PRELOAD).empty()) {
            GTEST_SKIP() << "jalv does not start with a sanitizer's runtime preloaded";
        }
        dir = freshTestDir();
        // A server name of the test's own: other JACK servers on the machine stay apart.
        server = "warpfx-lv2-test-" + std::to_string(getpid());
        options.environment["JACK_DEFAULT_SERVER"] = server;
        options.environment["JACK_NO_START_SERVER"] = "1";
        jackd = std::make_unique<ChildProcess>(
            std::vector<std::string>{JACKD, "--no-realtime", "-n", server, "-d", "dummy", "-r",
                                     "44100", "-p", "256"},
            dir / "jackd", options);
        const ProcessResult waited = runProcess(
            {JACK_WAIT, "-s", server, "-w", "-t", "20"}, options);
        ASSERT_EQ(waited.exitCode, 0) << waited.out << waited.err << jackd->err();

        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        const ProcessResult vst2 = runPlughost(
            {"editor", WARPFX_PLUGIN, "--screenshot", (dir / "vst2.png").string(), "--after", "1000"});
        ASSERT_EQ(vst2.exitCode, 0) << vst2.err;
        vst2Pixels = loadPng(dir / "vst2.png");
        ASSERT_EQ(vst2Pixels.width, kWidth);
    }

    void TearDown() override
    {
        jalv.reset();
        if (jackd != nullptr) {
            jackd->terminate();
            jackd->wait(std::chrono::seconds(20));
        }
        if (display != nullptr) XCloseDisplay(display);
    }

    void startJalv(const std::vector<std::string>& controls)
    {
        std::vector<std::string> argv{JALV_GTK3};
        for (const std::string& control : controls) argv.insert(argv.end(), {"-c", control});
        argv.push_back("urn:warpfx:effect");
        ProcessOptions jalvOptions = options;
        jalvOptions.environment["LV2_PATH"] = fs::path(LV2_BUNDLE_DIR).parent_path().string();
        lv2test::prepareForeignHost(jalvOptions);
        jalv = std::make_unique<ChildProcess>(argv, dir / "jalv", jalvOptions);
    }

    // jalv's window is named after the plug-in; the UI is the innermost window of
    // the editor's size inside it.
    std::optional<Window> uiWindow()
    {
        for (int attempt = 0; attempt < 150; ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const ProcessResult found = runProcess({XDOTOOL, "search", "--name", "^warpfx$"});
            for (const std::string& line : lines(found.out)) {
                if (line.empty()) continue;
                if (const std::optional<Window> ui = innermostOfEditorSize(Window(std::stoul(line)))) {
                    return ui;
                }
            }
        }
        return std::nullopt;
    }

    std::optional<Window> innermostOfEditorSize(Window window)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
        std::vector<Window> inside(children, children + count);
        if (children != nullptr) XFree(children);
        for (Window child : inside) {
            if (const std::optional<Window> found = innermostOfEditorSize(child)) return found;
        }
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes) && attributes.width == kWidth &&
            attributes.height == kHeight && attributes.map_state == IsViewable && count == 0) {
            return window;
        }
        return std::nullopt;
    }

    // What the UI shows once jalv has idled it a while.
    Image settledPixels(Window ui)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        return lv2test::windowPixels(display, ui, kWidth, kHeight);
    }

    void closeJalv()
    {
        EXPECT_TRUE(closeWindowsTitled("warpfx"));
        const ProcessResult ended = jalv->wait(std::chrono::seconds(20));
        EXPECT_EQ(ended.exitCode, 0) << ended.err;
        EXPECT_THAT(ended.err, testing::HasSubstr("UI:           urn:warpfx:effect:ui"));
        EXPECT_THAT(ended.err, testing::Not(testing::HasSubstr("warpfx UI:")));
        jalv.reset();
    }

    fs::path dir;
    std::string server;
    ProcessOptions options;  // the test's JACK server
    std::unique_ptr<ChildProcess> jackd;
    std::unique_ptr<ChildProcess> jalv;
    Display* display = nullptr;
    Image vst2Pixels;
};

TEST_F(JalvHost, OpensTheUiWithTheVst2EditorsPixels)
{
    startJalv({});
    const std::optional<Window> ui = uiWindow();
    ASSERT_TRUE(ui.has_value()) << jalv->err();
    EXPECT_EQ(lv2test::differingPixels(settledPixels(*ui), vst2Pixels), 0);
    closeJalv();
}

TEST_F(JalvHost, ItsControlValuesMoveTheFaders)
{
    startJalv({"pitch=0.9"});
    const std::optional<Window> ui = uiWindow();
    ASSERT_TRUE(ui.has_value()) << jalv->err();
    // Only the Pitch fader (x 139 to 154) and its display (136 to 157) show another value.
    const lv2test::Difference difference =
        lv2test::differenceByColumns(settledPixels(*ui), vst2Pixels, 136, 157);
    EXPECT_GT(difference.inside, 100);
    EXPECT_EQ(difference.outside, 0);
    closeJalv();
}

}  // namespace
