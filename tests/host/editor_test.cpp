// plughost editor in the X server that the test program runs in: natively, and as
// plughost.exe under wine (the Win32 window code of the host and of a plug-in DLL).
// The same source builds every program; HOST_EDITOR_UNDER_WINE chooses, and
// HOST_EDITOR_WINDOWS_PRESET names the Windows build that runs under wine.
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

// Starting wine the first time in a prefix takes a while.
constexpr auto kOpenTimeout = std::chrono::seconds(HOST_EDITOR_UNDER_WINE ? 120 : 20);
// Also covers start-up in tests that go straight to wait(), so it is no shorter than the longest
// kOpenTimeout, the 120 seconds under wine.
constexpr auto kEndTimeout = std::chrono::seconds(120);

// How this program starts plughost with the test plug-in.
struct Launcher {
    std::string plughost;
    // Already in the form the child process understands, a wine path under wine, so it goes into
    // the arguments without passing through file().
    std::string testGainPlugin;
    std::optional<WindowsBuild> windows;  // the build under wine, if any

    // Builds the argument vector for ChildProcess. Natively {"editor", p} becomes {plughost,
    // "editor", p}; with a Windows build, plughostCommand() makes the whole command and the
    // plughost field is not read.
    std::vector<std::string> command(const std::vector<std::string>& args) const {
        if (windows) return windows->plughostCommand(args);
        std::vector<std::string> argv{plughost};
        argv.insert(argv.end(), args.begin(), args.end());
        return argv;
    }
    // For paths that plughost itself opens. The test keeps using the native path for the same
    // file, as when it loads editor.png.
    std::string file(const std::filesystem::path& path) const {
        return windows ? winePath(path) : path.string();
    }
};

#if HOST_EDITOR_UNDER_WINE
// The initialiser registers the environment before main() runs the tests. GoogleTest owns the
// object from then on, so it must not be deleted here.
[[maybe_unused]] ::testing::Environment* const kWineServerShutdown =
    ::testing::AddGlobalTestEnvironment(new WineServerShutdown(HOST_EDITOR_WINDOWS_PRESET));

// A macro because GTEST_SKIP() returns from the function it is expanded in; inside a helper it
// would leave only the helper. It also declares a local named windows, which the test body cannot
// declare again. The check of windows has to come before the lines that dereference it.
#define REQUIRE_LAUNCHER(launcher)                                                                       \
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb"; \
    const auto windows = findWindowsBuild(HOST_EDITOR_WINDOWS_PRESET);                                   \
    if (!windows)                                                                                        \
        GTEST_SKIP() << "no " HOST_EDITOR_WINDOWS_PRESET " build in " << windowsBuildDir(HOST_EDITOR_WINDOWS_PRESET) \
                     << " (build the " HOST_EDITOR_WINDOWS_PRESET " preset first)";                  \
    if (const std::string why = whyWineCannotRun(windows->plughost); !why.empty()) GTEST_SKIP() << why;  \
    const Launcher launcher{windows->plughost, winePath(windows->testGainPlugin), windows}
#else
// The nullopt sends command() and file() down their native branches.
#define REQUIRE_LAUNCHER(launcher)                                                                       \
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X display: run under scripts/with-xvfb"; \
    const Launcher launcher{PLUGHOST_PATH, TEST_GAIN_PLUGIN, std::nullopt}
#endif

TEST(PlughostEditor, ScreenshotShowsThePluginsPatternPixelForPixel) {
    REQUIRE_LAUNCHER(launcher);
    const std::filesystem::path dir = freshTestDir();
    ChildProcess editor(launcher.command({"editor", launcher.testGainPlugin, "--screenshot",
                                          launcher.file(dir / "editor.png"), "--after", "1000"}),
                        dir);
    // No window is closed here: --after lets the run end by itself, and the screenshot is read
    // only after the process has exited.
    const ProcessResult result = editor.wait(kEndTimeout);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto placement = parseEditorPlacement(result.err);
    ASSERT_TRUE(placement) << result.err;
    EXPECT_EQ(placement->width, fixture::kEditorWidth);
    EXPECT_EQ(placement->height, fixture::kEditorHeight);
    EXPECT_EQ(pixelsDifferingFromPattern(loadPng(dir / "editor.png")), 0);
}

TEST(PlughostEditor, PrintsTheEditsOfAClickAndTheValuesLeftWhenClosed) {
    REQUIRE_LAUNCHER(launcher);
    const std::filesystem::path dir = freshTestDir();
    ChildProcess editor(launcher.command({"editor", launcher.testGainPlugin, "--print-params-on-exit"}), dir);
    // The placement is parsed from what stderr holds so far, so the editor must have reported
    // itself open first.
    ASSERT_TRUE(editor.waitForError("editor open", kOpenTimeout)) << editor.err();
    const auto placement = parseEditorPlacement(editor.err());
    ASSERT_TRUE(placement);
    // Screen coordinates: the editor's reported origin plus a point inside it. The 0.250000
    // expected below depends on this point.
    clickAt(placement->x + 50, placement->y + 60);
    // Without this wait the close request could overtake the click and cut the edit short.
    ASSERT_TRUE(editor.waitForOutput("end edit 0", kOpenTimeout)) << editor.out();
    ASSERT_TRUE(closeWindowsTitled("plughost: Test Gain"));
    const ProcessResult result = editor.wait(kEndTimeout);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(lines(result.out),
                ElementsAre("begin edit 0", "automate 0 0.250000", "end edit 0", "param 0 0.250000", "param 1 0.500000"));
}

// The host's own changes while the editor is open: at set times after it opened, in
// time order, and line by line from standard input, where a line that names nothing
// is reported and skipped. None comes back as automation.
TEST(PlughostEditor, MovesParametersAtSetTimesAndFromStandardInput) {
    REQUIRE_LAUNCHER(launcher);
    const std::filesystem::path dir = freshTestDir();
    writeTextFile(dir / "input.txt", "1=0.125\nVolume=2\n\n0=0.375\n");
    ProcessOptions options;
    options.input = dir / "input.txt";
    // The later time is given first, so output in time order cannot come from argument order.
    ChildProcess editor(launcher.command({"editor", launcher.testGainPlugin, "--set", "600:1=0.75", "--set",
                                          "400:0=0.625", "--params-from-stdin", "--after", "900",
                                          "--print-params-on-exit"}),
                        dir, options);
    const ProcessResult result = editor.wait(kEndTimeout);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The match is exact, so an extra automate line would fail it. Parameter 0 goes from 0.375 to
    // 0.625 at 400 ms, parameter 1 from 0.125 to 0.75 at 600 ms, and the last two lines show those
    // final values.
    EXPECT_THAT(lines(result.out), ElementsAre("set 1 0.125000", "set 0 0.375000", "set 0 0.625000",
                                               "set 1 0.750000", "param 0 0.625000", "param 1 0.750000"));
    EXPECT_THAT(result.err, HasSubstr("line \"Volume=2\" ignored"));
}

TEST(PlughostEditor, RefusesASetWithoutItsTime) {
    REQUIRE_LAUNCHER(launcher);
    const std::filesystem::path dir = freshTestDir();
    ChildProcess editor(launcher.command({"editor", launcher.testGainPlugin, "--set", "0=0.5"}), dir);
    const ProcessResult result = editor.wait(kEndTimeout);
    // A malformed command line exits with 2, whereas an editor that cannot be opened exits with 1,
    // as PlughostEditorRefuses checks.
    EXPECT_EQ(result.exitCode, 2) << result.err;
    EXPECT_THAT(result.err, HasSubstr("expected MS:NAME_OR_INDEX=VALUE for --set"));
}

#if !HOST_EDITOR_UNDER_WINE
TEST(PlughostEditor, StopsCleanlyOnTermination) {
    REQUIRE_LAUNCHER(launcher);
    const std::filesystem::path dir = freshTestDir();
    ChildProcess editor(launcher.command({"editor", launcher.testGainPlugin, "--print-params-on-exit"}), dir);
    // Terminating earlier could hit the process during start-up, which is not the case under test.
    ASSERT_TRUE(editor.waitForError("editor open", kOpenTimeout)) << editor.err();
    editor.terminate();
    const ProcessResult result = editor.wait(kEndTimeout);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // The parameters are still printed after termination, here with the values they had at the
    // start since nothing moved them.
    EXPECT_THAT(lines(result.out), ElementsAre("param 0 0.500000", "param 1 0.500000"));
}

struct EditorFailure {
    // Also becomes the test name suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* what;
    const char* plugin;
    bool withDisplay;
    const char* reason;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EditorFailure.
void PrintTo(const EditorFailure& c, std::ostream* os) { *os << c.what; }

class PlughostEditorRefuses : public ::testing::TestWithParam<EditorFailure> {};

TEST_P(PlughostEditorRefuses, WithOneLineAndAFailingExit) {
    // The noDisplay case still runs on a machine without a display.
    if (GetParam().withDisplay && std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display: run under scripts/with-xvfb";
    ProcessOptions options;
    // Set for the child only; plughost is expected to report an empty DISPLAY as not set.
    if (!GetParam().withDisplay) options.environment["DISPLAY"] = "";
    const ProcessResult result = runPlughost({"editor", GetParam().plugin, "--after", "100"}, options);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> err = lines(result.err);
    // An ASSERT, because err[0] is read next and would be out of range if nothing had been
    // printed.
    ASSERT_EQ(err.size(), 1u) << result.err;
    EXPECT_THAT(err[0], HasSubstr(GetParam().reason));
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, PlughostEditorRefuses,
    ::testing::Values(EditorFailure{"noEditor", TEST_GAIN_NO_EDITOR_PLUGIN, true, "has no editor"},
                      EditorFailure{"editorFailsToOpen", TEST_GAIN_BROKEN_EDITOR_PLUGIN, true, "failed to open"},
                      EditorFailure{"noDisplay", TEST_GAIN_PLUGIN, false, "DISPLAY is not set"}),
    [](const auto& info) { return std::string(info.param.what); });
#endif

}  // namespace
}  // namespace hosttest
