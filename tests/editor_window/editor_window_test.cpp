// warpfx's editor as plughost shows it in a real window, driven with xdotool: what it
// shows, and what drags, Ctrl+clicks, the wheel and the arrow keys send to the host.
// Built twice: natively with warpfx.so, and with warpfx.dll under wine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tests/editor_window/editor_window_session.h"

namespace editorwindow {
namespace {

using ::testing::DoubleEq;
using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The layout, in editor pixels. A fader's handle is 21 pixels high and a press
// centres it on the pointer, so the pointer at the track's top end plus 9 is value 1,
// and every 144 pixels below that take the value down by 1.
constexpr int kWarpFaderX = 119;    // fader 111..127
constexpr int kPitchFaderX = 147;   // fader 139..155
constexpr int kValueOneY = 57 + 9;  // track from 57
constexpr int kTrackLength = 144;
constexpr EditorPoint kWarpDisplay{108 + 11, 230 + 6};  // 22 x 12 at 108, 230
constexpr double kDefaults[5] = {0.2, 0.35, 0.0, 0.25, 0.36};

// The parameter: under wine. Each program instantiates the suite for its own target,
// under a name of its own, so that the two can run side by side.
class EditorWindow : public WindowTest {
protected:
    EditorWindow() : WindowTest(findTarget) {}
};

std::vector<double> withValue(int index, double value) {
    std::vector<double> values(std::begin(kDefaults), std::end(kDefaults));
    values[static_cast<size_t>(index)] = value;
    return values;
}

std::string automateLine(int index, double value) {
    char line[64];
    std::snprintf(line, sizeof line, "automate %d %.6f", index, value);
    return line;
}

void expectExitValues(const hosttest::ProcessResult& result, const std::vector<double>& expected) {
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<double> values = exitValues(hosttest::lines(result.out));
    ASSERT_EQ(values.size(), expected.size()) << result.out;
    for (size_t i = 0; i < values.size(); ++i) EXPECT_THAT(values[i], DoubleEq(expected[i])) << "parameter " << i;
}

TEST_P(EditorWindow, ShowsExactlyWhatTheHeadlessRenderingOfTheDefaultsShows) {
    expectWindowShowsHeadlessRendering(*target_, dir_, RENDER_EDITOR_PATH, 320, 255);
}

TEST_P(EditorWindow, DraggingAFaderFollowsThePointerWithinAnEditBracket) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    // Each stop: where the pointer goes, and the value the host must then be told.
    const struct {
        int y;
        double value;
    } stops[] = {
        {kValueOneY, 1.0},                      // the press itself
        {kValueOneY + kTrackLength / 2, 0.5},   // half way
        {kValueOneY + kTrackLength + 30, 0.0},  // below the track, out of the fader
        {kValueOneY - 20, 1.0},                 // above it
        {kValueOneY + kTrackLength / 2, 0.5},
    };
    for (size_t i = 0; i < std::size(stops); ++i) {
        editor->moveTo({kWarpFaderX, stops[i].y});
        if (i == 0) editor->press();
        ASSERT_TRUE(editor->waitForAutomateCount(0, i + 1)) << "no edit for y " << stops[i].y << "\n"
                                                            << editor->transcript();
    }
    editor->release();
    ASSERT_TRUE(editor->waitForEdits(0, [](const EditLines& e) { return e.ends == 1; }));
    // Ctrl+click: straight back to the default, with no edit bracket.
    editor->pressWithCtrl({kWarpFaderX, 100});
    const bool reset = editor->waitForAutomateCount(0, std::size(stops) + 1);
    editor->releaseWithCtrl();
    ASSERT_TRUE(reset);

    const hosttest::ProcessResult result = editor->close();
    std::vector<std::string> expected{"begin edit 0"};
    for (const auto& stop : stops) expected.push_back(automateLine(0, stop.value));
    expected.insert(expected.end(), {"end edit 0", automateLine(0, 0.2)});
    const std::vector<std::string> out = hosttest::lines(result.out);
    ASSERT_GE(out.size(), expected.size()) << result.out;
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + std::ssize(expected)), expected);
    expectExitValues(result, withValue(0, 0.2));
}

// Clicks with no hold at all are over before the plug-in's next poll handles them.
TEST_P(EditorWindow, ClicksOfNoLengthMoveAFaderAndResetItWithCtrl) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) {
        const int y = kValueOneY + 12 * i;  // value 1 - i/12
        editor->click({kWarpFaderX, y});
        ASSERT_TRUE(editor->waitForAutomateCount(0, size_t(2 * i - 1))) << "click " << i << "\n" << editor->transcript();
        editor->clickWithCtrl({kWarpFaderX, y});
        ASSERT_TRUE(editor->waitForAutomateCount(0, size_t(2 * i))) << "Ctrl+click " << i << "\n"
                                                                    << editor->transcript();
        expected.insert(expected.end(), {"begin edit 0", automateLine(0, 1.0 - i / 12.0), "end edit 0",
                                         automateLine(0, 0.2)});
    }
    const hosttest::ProcessResult result = editor->close();
    const std::vector<std::string> out = hosttest::lines(result.out);
    ASSERT_GE(out.size(), expected.size()) << result.out;
    EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + std::ssize(expected)), expected);
    expectExitValues(result, withValue(0, 0.2));
}

TEST_P(EditorWindow, DragsStillFollowThePointerAndEndOnRelease) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    for (int i = 1; i <= 10; ++i) {
        editor->moveTo({kWarpFaderX, kValueOneY});
        editor->press();
        ASSERT_TRUE(editor->waitForAutomateCount(0, size_t(2 * i - 1))) << "drag " << i << "\n" << editor->transcript();
        editor->moveTo({kWarpFaderX, kValueOneY + 12 * i});
        ASSERT_TRUE(editor->waitForAutomateCount(0, size_t(2 * i))) << "drag " << i << "\n" << editor->transcript();
        editor->release();
        ASSERT_TRUE(editor->waitForEdits(0, [&](const EditLines& e) { return e.ends == i; })) << "drag " << i;
    }
    const hosttest::ProcessResult result = editor->close();
    const EditLines lines = editor->edits(0);
    EXPECT_EQ(lines.begins, 10);
    ASSERT_EQ(lines.automated.size(), 20u) << result.out;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_THAT(lines.automated[size_t(2 * i - 2)], DoubleEq(1.0)) << i;
        EXPECT_THAT(lines.automated[size_t(2 * i - 1)], DoubleNear(1.0 - i / 12.0, 1e-6)) << i;
    }
    expectExitValues(result, withValue(0, lines.automated.back()));
}

TEST_P(EditorWindow, DraggingAValueDisplayStepsByThePixelsMovedAndPutsThePointerBack) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    editor->moveTo(kWarpDisplay);
    editor->press();
    ASSERT_TRUE(editor->waitForEdits(0, [](const EditLines& e) { return e.begins == 1; }));
    // Each move is seen by one poll, which adds a hundredth per pixel upwards and puts
    // the pointer back where it was pressed; beyond the range the value stops at its end.
    // The moves stay inside the window: wine's pointer warp ends the press's implicit
    // grab, after which it hears nothing of a pointer outside its windows.
    const struct {
        int dy;
        double value;
    } moves[] = {{-5, 0.25}, {3, 0.22}, {18, 0.04}, {18, 0.0}, {-200, 1.0}, {-1, 1.0}, {7, 0.93}};
    std::vector<double> expected;
    for (const auto& move : moves) {
        const EditorPoint to{kWarpDisplay.x, kWarpDisplay.y + move.dy};
        // A move that leaves the value where it is tells the host nothing.
        if (expected.empty() || expected.back() != move.value) {
            expected.push_back(move.value);
            ASSERT_TRUE(editor->moveUntilAutomated(to, kWarpDisplay, 0))
                << "no edit for a move by " << move.dy << "\n" << editor->transcript();
        } else {
            editor->moveTo(to);
        }
        ASSERT_TRUE(editor->waitForPointerAt(kWarpDisplay))
            << "the pointer was not put back after " << move.dy << "\n" << editor->transcript();
    }
    editor->release();
    ASSERT_TRUE(editor->waitForEdits(0, [](const EditLines& e) { return e.ends == 1; }));

    const hosttest::ProcessResult result = editor->close();
    const EditLines lines = editor->edits(0);
    EXPECT_EQ(lines.begins, 1);
    EXPECT_EQ(lines.ends, 1);
    ASSERT_EQ(lines.automated.size(), expected.size()) << result.out;
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_THAT(lines.automated[i], DoubleEq(expected[i])) << i;
    expectExitValues(result, withValue(0, 0.93));
}

// The host moves a parameter while the editor is open: the editor follows it, and
// an arrow key then steps from the host's value.
TEST_P(EditorWindow, FollowsAParameterTheHostMovesWhileItIsOpen) {
    auto editor = openFocused({"--set", "300:Warp=0.5"});
    ASSERT_FALSE(HasFailure());
    const auto set = [&] {
        const std::vector<std::string> out = editor->output();
        return std::find(out.begin(), out.end(), "set 0 0.500000") != out.end();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!set() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(set()) << editor->transcript();
    editor->moveTo({kWarpFaderX, 130});
    editor->tapKey("Up");
    ASSERT_TRUE(editor->waitForAutomateCount(0, 1)) << editor->transcript();

    const hosttest::ProcessResult result = editor->close();
    EXPECT_THAT(editor->edits(0).automated, ElementsAre(DoubleNear(0.51, 1e-6))) << result.out;
    EXPECT_EQ(hosttest::lines(result.out).front(), "set 0 0.500000") << "no echo of the host's own change";
    expectExitValues(result, withValue(0, editor->edits(0).automated.front()));
}

TEST_P(EditorWindow, KeysWheelAndCtrlClickEditWithoutAnEditBracket) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    const EditorPoint pitch{kPitchFaderX, 130};
    const EditorPoint warp{kWarpFaderX, 130};
    editor->moveTo(pitch);
    // A press and release between two polls is one step: up a hundredth, left two.
    editor->tapKey("Up");
    ASSERT_TRUE(editor->waitForAutomateCount(1, 1));
    editor->tapKey("Left");
    ASSERT_TRUE(editor->waitForAutomateCount(1, 2));
    editor->pressWithCtrl(pitch);
    const bool pitchReset = editor->waitForAutomateCount(1, 3);
    editor->releaseWithCtrl();
    ASSERT_TRUE(pitchReset);

    editor->wheelUp(warp);
    ASSERT_TRUE(editor->waitForAutomateCount(0, 1));
    editor->pressWithCtrl(warp);
    const bool warpReset = editor->waitForAutomateCount(0, 2);
    editor->releaseWithCtrl();
    ASSERT_TRUE(warpReset);

    // Held, a key steps once per poll. Auto-repeat presses count as presses, so one
    // more step may follow the release.
    editor->moveTo(pitch);
    editor->holdKey("Down");
    const bool stepped = editor->waitForAutomateCount(1, 5);
    editor->releaseKey("Down");
    ASSERT_TRUE(stepped);

    const hosttest::ProcessResult result = editor->close();
    EXPECT_THAT(result.out, Not(HasSubstr("begin edit")));
    EXPECT_THAT(result.out, Not(HasSubstr("end edit")));
    const std::vector<double> pitchValues = editor->edits(1).automated;
    ASSERT_GE(pitchValues.size(), 5u) << result.out;
    EXPECT_THAT(std::vector<double>(pitchValues.begin(), pitchValues.begin() + 3),
                ElementsAre(DoubleEq(0.36), DoubleEq(0.34), DoubleEq(0.35)));
    for (size_t i = 3; i < pitchValues.size(); ++i)
        EXPECT_THAT(pitchValues[i], DoubleNear(0.35 - 0.01 * double(i - 2), 1e-9)) << "held step " << i - 2;
    EXPECT_THAT(editor->edits(0).automated, ElementsAre(DoubleEq(0.3), DoubleEq(0.2)));
    expectExitValues(result, withValue(1, pitchValues.back()));
}

TEST_P(EditorWindow, BriefTapsStepOnceEachAndAHeldKeyStepsOncePerTick) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    editor->moveTo({kPitchFaderX, 130});
    // A tap made once the previous step is out falls into the next tick.
    for (size_t tap = 1; tap <= 10; ++tap) {
        editor->tapKeyBriefly("Up");
        ASSERT_TRUE(editor->waitForAutomateCount(1, tap)) << "tap " << tap << "\n" << editor->transcript();
    }
    editor->holdKey("Down");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    editor->releaseKey("Down");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const hosttest::ProcessResult result = editor->close();
    const std::vector<double> values = editor->edits(1).automated;
    ASSERT_GE(values.size(), 10u) << result.out;
    for (size_t i = 0; i < 10; ++i) EXPECT_THAT(values[i], DoubleNear(0.35 + 0.01 * double(i + 1), 1e-9)) << "tap " << i + 1;
    // Ten ticks in the second the key is held, give or take the ones at its ends and
    // an auto-repeat press just before the release.
    const size_t held = values.size() - 10;
    RecordProperty("steps_while_held", int(held));
    EXPECT_GE(held, 8u) << result.out;
    EXPECT_LE(held, 12u) << result.out;
}

#if !EDITOR_WINDOW_UNDER_WINE
// Under wine the window is made by wine's own process, which describes it itself.
TEST_P(EditorWindow, WindowToolsFindTheWindowByItsProcessAndClass) {
    auto editor = std::make_unique<EditorSession>(*target_, dir_);
    ASSERT_TRUE(editor->open()) << editor->failure();
    for (const std::vector<std::string>& search :
         {std::vector<std::string>{"search", "--pid", std::to_string(editor->pid())},
          std::vector<std::string>{"search", "--class", "^Plughost$"},
          std::vector<std::string>{"search", "--classname", "^plughost$"}}) {
        std::vector<std::string> argv{XDOTOOL};
        argv.insert(argv.end(), search.begin(), search.end());
        const std::vector<std::string> found = hosttest::lines(hosttest::runProcess(argv).out);
        ASSERT_EQ(found.size(), 1u) << search[1];
        const std::vector<std::string> name =
            hosttest::lines(hosttest::runProcess({XDOTOOL, "getwindowname", found.front()}).out);
        EXPECT_EQ(name, std::vector<std::string>{"plughost: Effect"}) << search[1];
    }
    EXPECT_EQ(editor->close().exitCode, 0);
}
#endif

#if EDITOR_WINDOW_UNDER_WINE
INSTANTIATE_TEST_SUITE_P(UnderWine, EditorWindow, ::testing::Values(true));
#else
INSTANTIATE_TEST_SUITE_P(Native, EditorWindow, ::testing::Values(false));
#endif

}  // namespace
}  // namespace editorwindow
