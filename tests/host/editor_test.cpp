// plughost editor natively, in the X server that the test program runs in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/host/fixtures/fixture_pattern.h"
#include "tests/host/support/editor_driving.h"
#include "tests/host/support/host_test_support.h"

namespace hosttest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr auto kOpenTimeout = std::chrono::seconds(20);
constexpr auto kEndTimeout = std::chrono::seconds(60);

#define REQUIRE_DISPLAY() \
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb"

TEST(PlughostEditor, ScreenshotShowsThePluginsPatternPixelForPixel) {
    REQUIRE_DISPLAY();
    const std::filesystem::path dir = freshTestDir();
    const ProcessResult result =
        runPlughost({"editor", TEST_GAIN_PLUGIN, "--screenshot", (dir / "editor.png").string(), "--after", "300"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto placement = parseEditorPlacement(result.err);
    ASSERT_TRUE(placement) << result.err;
    EXPECT_EQ(placement->width, fixture::kEditorWidth);
    EXPECT_EQ(placement->height, fixture::kEditorHeight);
    EXPECT_EQ(pixelsDifferingFromPattern(loadPng(dir / "editor.png")), 0);
}

TEST(PlughostEditor, PrintsTheEditsOfAClickAndTheValuesLeftWhenClosed) {
    REQUIRE_DISPLAY();
    const std::filesystem::path dir = freshTestDir();
    ChildProcess editor({PLUGHOST_PATH, "editor", TEST_GAIN_PLUGIN, "--print-params-on-exit"}, dir);
    ASSERT_TRUE(editor.waitForError("editor open", kOpenTimeout)) << editor.err();
    const auto placement = parseEditorPlacement(editor.err());
    ASSERT_TRUE(placement);
    clickAt(placement->x + 50, placement->y + 60);
    ASSERT_TRUE(editor.waitForOutput("end edit 0", kOpenTimeout)) << editor.out();
    ASSERT_TRUE(closeWindowsTitled("plughost: Test Gain"));
    const ProcessResult result = editor.wait(kEndTimeout);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(lines(result.out),
                ElementsAre("begin edit 0", "automate 0 0.250000", "end edit 0", "param 0 0.250000", "param 1 0.500000"));
}

TEST(PlughostEditor, StopsCleanlyOnTermination) {
    REQUIRE_DISPLAY();
    const std::filesystem::path dir = freshTestDir();
    ChildProcess editor({PLUGHOST_PATH, "editor", TEST_GAIN_PLUGIN, "--print-params-on-exit"}, dir);
    ASSERT_TRUE(editor.waitForError("editor open", kOpenTimeout)) << editor.err();
    editor.terminate();
    const ProcessResult result = editor.wait(kEndTimeout);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(lines(result.out), ElementsAre("param 0 0.500000", "param 1 0.500000"));
}

struct EditorFailure {
    const char* what;
    const char* plugin;
    bool withDisplay;
    const char* reason;
};

void PrintTo(const EditorFailure& c, std::ostream* os) { *os << c.what; }

class PlughostEditorRefuses : public ::testing::TestWithParam<EditorFailure> {};

TEST_P(PlughostEditorRefuses, WithOneLineAndAFailingExit) {
    if (GetParam().withDisplay) REQUIRE_DISPLAY();
    ProcessOptions options;
    if (!GetParam().withDisplay) options.environment["DISPLAY"] = "";
    const ProcessResult result = runPlughost({"editor", GetParam().plugin, "--after", "100"}, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> err = lines(result.err);
    ASSERT_EQ(err.size(), 1u) << result.err;
    EXPECT_THAT(err[0], HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, PlughostEditorRefuses,
    ::testing::Values(EditorFailure{"noEditor", TEST_GAIN_NO_EDITOR_PLUGIN, true, "has no editor"},
                      EditorFailure{"editorFailsToOpen", TEST_GAIN_BROKEN_EDITOR_PLUGIN, true, "failed to open"},
                      EditorFailure{"noDisplay", TEST_GAIN_PLUGIN, false, "DISPLAY is not set"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hosttest
