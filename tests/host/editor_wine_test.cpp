// plughost.exe's editor under wine, in the X server that the test program runs in:
// the Win32 window code of the host and of a plug-in DLL.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/host/fixtures/fixture_pattern.h"
#include "tests/host/support/editor_driving.h"
#include "tests/host/support/host_test_support.h"

namespace hosttest {
namespace {

using ::testing::ElementsAre;

// Held in a variable only so that registration happens during static initialization; GoogleTest
// owns the object from then on.
[[maybe_unused]] ::testing::Environment* const kWineServerShutdown =
    ::testing::AddGlobalTestEnvironment(new WineServerShutdown);

// Starting wine the first time in a prefix takes a while.
constexpr auto kOpenTimeout = std::chrono::seconds(120);
// Equal to kOpenTimeout because the screenshot test calls wait() without waiting for the editor to
// open first, so this limit includes starting wine.
constexpr auto kEndTimeout = std::chrono::seconds(120);

// The argument becomes the name of the local build variable, which is win32 in the tests below.
// Either skip returns from the test, so after the macro the optional is known to hold a build and
// can be dereferenced.
#define REQUIRE_DISPLAY_AND_WIN32_BUILD(build)                                                              \
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb";    \
    const auto build = findWin32Build();                                                                    \
    if (!build) GTEST_SKIP() << "no win32 build in " << WIN32_BUILD_DIR << " (build the win32 preset first)"

TEST(PlughostEditorUnderWine, ScreenshotShowsThePluginsPatternPixelForPixel) {
    REQUIRE_DISPLAY_AND_WIN32_BUILD(win32);
    const std::filesystem::path dir = freshTestDir();
    // The executable goes to wineCommand() as it is, while paths among the arguments are converted
    // with winePath(), because the Windows program itself opens them.
    ChildProcess editor(wineCommand(win32->plughost, {"editor", winePath(win32->testGainPlugin), "--screenshot",
                                                      winePath(dir / "editor.png"), "--after", "1000"}),
                        dir);
    const ProcessResult result = editor.wait(kEndTimeout);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto placement = parseEditorPlacement(result.err);
    ASSERT_TRUE(placement) << result.err;
    EXPECT_EQ(placement->width, fixture::kEditorWidth);
    EXPECT_EQ(placement->height, fixture::kEditorHeight);
    // Reads through the native path the same file that the program wrote under its wine path.
    EXPECT_EQ(pixelsDifferingFromPattern(loadPng(dir / "editor.png")), 0);
}

TEST(PlughostEditorUnderWine, PrintsTheEditsOfAClickAndTheValuesLeftWhenClosed) {
    REQUIRE_DISPLAY_AND_WIN32_BUILD(win32);
    const std::filesystem::path dir = freshTestDir();
    ChildProcess editor(
        wineCommand(win32->plughost, {"editor", winePath(win32->testGainPlugin), "--print-params-on-exit"}), dir);
    // Until this text arrives there may be no placement to parse and no window to click.
    ASSERT_TRUE(editor.waitForError("editor open", kOpenTimeout)) << editor.err();
    const auto placement = parseEditorPlacement(editor.err());
    ASSERT_TRUE(placement);
    // 50 of the 200 pixels across is a quarter, hence the 0.250000 in the expected output.
    clickAt(placement->x + 50, placement->y + 60);
    // The edit has to be finished before the window is closed, or its lines could be lost from the
    // output.
    ASSERT_TRUE(editor.waitForOutput("end edit 0", kOpenTimeout)) << editor.out();
    ASSERT_TRUE(closeWindowsTitled("plughost: Test Gain"));
    const ProcessResult result = editor.wait(kEndTimeout);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Parameter 1 must keep its default, so a click that also moved the other parameter would fail
    // here.
    EXPECT_THAT(lines(result.out),
                ElementsAre("begin edit 0", "automate 0 0.250000", "end edit 0", "param 0 0.250000", "param 1 0.500000"));
}

}  // namespace
}  // namespace hosttest
