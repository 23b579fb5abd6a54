// The control gallery as plughost shows it in a real window, driven with xdotool:
// what it shows, and what drags and clicks on its controls send to the host. Built
// twice: natively with warpfx-gallery.so, and with warpfx-gallery.dll under wine.
#include <chrono>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/editor_window/editor_window_session.h"

namespace editorwindow {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

// Parameters and places of the gallery's layout, in editor pixels.
constexpr int kKnob = 3;
constexpr EditorPoint kKnobCentre{90, 229};  // 48 x 48 at 66, 205
constexpr int kSteps = 4;
constexpr int kStepsLeft = 210;  // five positions of 24 pixels from here, rows 217..240
constexpr int kRange = 5;
constexpr int kRangeX = 450;  // three positions of 24 rows up from 265
constexpr int kToggle = 6;
constexpr EditorPoint kToggleCentre{630, 229};
// The XY pad: 164 x 86 at 8, 426, a 12-pixel handle over 152 x 74 pixels, 1 at the top.
constexpr int kPadX = 8;
constexpr int kPadY = 9;
// The keyboard: 11-pixel white keys from 553, rows 441..496; C, E and G held at first.
constexpr int kNote1 = 16;
constexpr int kKeyRow = 486;
// The multi-slider: 10-pixel handles at 15 + 140 x value, rows 579..598.
constexpr int kHandle1 = 19;
constexpr int kHandle2 = 20;
constexpr int kHandle3 = 21;
// The curve: 164 x 86 at 188, 546, 9-pixel handles over 156 x 78 positions; its
// points' coordinates are parameters 22 to 29.
constexpr int kCurveX0 = 22;
constexpr int kCurveX1 = 24;
constexpr int kCurveY1 = 25;

constexpr const char* kWindowTitle = "plughost: Control Gallery";

std::optional<Target> findGallery(bool underWine, std::string& why) {
    using std::chrono::seconds;
    if (!underWine) return Target{PLUGHOST_PATH, GALLERY_PLUGIN, std::nullopt, seconds(30), kWindowTitle};
    const std::string preset = GALLERY_WINDOWS_PRESET;
    const auto build = hosttest::findWindowsBuild(preset);
    const std::filesystem::path listing =
        std::filesystem::path(hosttest::windowsBuildDir(preset)) / "tests/gallery/windows_gallery.txt";
    const std::string gallery = std::filesystem::exists(listing) ? hosttest::readTextFile(listing) : "";
    if (!build || gallery.empty() || !std::filesystem::exists(gallery)) {
        why = "no " + preset + " build with the gallery in " + hosttest::windowsBuildDir(preset) +
              " (build the " + preset + " preset first)";
        return std::nullopt;
    }
    why = hosttest::whyWineCannotRun(build->plughost);
    if (!why.empty()) return std::nullopt;
    return Target{build->plughost, hosttest::winePath(gallery), build, seconds(180), kWindowTitle};
}

class GalleryWindow : public WindowTest {
protected:
    GalleryWindow() : WindowTest(findGallery) {}

    // A press that is held until the host has heard of its value, then released.
    void heldClick(EditorSession& editor, EditorPoint p, int index, size_t count) {
        editor.moveTo(p);
        editor.press();
        EXPECT_TRUE(editor.waitForAutomateCount(index, count)) << editor.transcript();
        editor.release();
    }
};

TEST_P(GalleryWindow, ShowsExactlyWhatTheHeadlessRenderingShows) {
    expectWindowShowsHeadlessRendering(*target_, dir_, RENDER_GALLERY_PATH, 720, 640);
}

TEST_P(GalleryWindow, DraggingTheKnobFollowsThePointersDirection) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    // Straight up is half way from 225 to 135 through the top, right five sixths,
    // left one sixth.
    const struct {
        EditorPoint at;
        double value;
    } stops[] = {
        {{kKnobCentre.x, kKnobCentre.y - 20}, 0.5},
        {{kKnobCentre.x + 30, kKnobCentre.y}, 5.0 / 6.0},
        {{kKnobCentre.x - 30, kKnobCentre.y}, 1.0 / 6.0},
    };
    for (size_t i = 0; i < std::size(stops); ++i) {
        editor->moveTo(stops[i].at);
        if (i == 0) editor->press();
        ASSERT_TRUE(editor->waitForAutomateCount(kKnob, i + 1)) << editor->transcript();
        EXPECT_THAT(editor->edits(kKnob).automated.back(), DoubleNear(stops[i].value, 1e-6));
    }
    editor->release();
    ASSERT_TRUE(editor->waitForEdits(kKnob, [](const EditLines& e) { return e.ends == 1; })) << editor->transcript();
    EXPECT_EQ(editor->edits(kKnob).begins, 1);
    const hosttest::ProcessResult result = editor->close();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(exitValues(hosttest::lines(result.out))[kKnob], DoubleNear(1.0 / 6.0, 1e-6));
}

TEST_P(GalleryWindow, ClickingTheStepSwitchesPicksThePositionUnderThePointer) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    heldClick(*editor, {kStepsLeft + 3 * 24 + 5, 229}, kSteps, 1);
    heldClick(*editor, {kStepsLeft + 2, 229}, kSteps, 2);
    // The top row of the vertical switch, then its bottom position.
    heldClick(*editor, {kRangeX, 193}, kRange, 1);
    heldClick(*editor, {kRangeX, 262}, kRange, 2);
    const hosttest::ProcessResult result = editor->close();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::vector<double> steps = editor->edits(kSteps).automated;
    EXPECT_THAT(steps, ElementsAre(0.75, 0.0)) << editor->transcript();
    EXPECT_THAT(editor->edits(kRange).automated, ElementsAre(1.0, 0.0)) << editor->transcript();
    EXPECT_EQ(editor->edits(kSteps).begins, 2);
    EXPECT_EQ(editor->edits(kSteps).ends, 2);
}

TEST_P(GalleryWindow, EachClickOnTheToggleSwitchFlipsItOnceHoweverShort) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    editor->moveTo(kToggleCentre);
    // Press and release with no time between them, as a touchpad tap.
    for (size_t click = 1; click <= 10; ++click) {
        ASSERT_EQ(hosttest::runProcess({XDOTOOL, "click", "1"}).exitCode, 0);
        ASSERT_TRUE(editor->waitForAutomateCount(kToggle, click)) << "click " << click << "\n" << editor->transcript();
    }
    const hosttest::ProcessResult result = editor->close();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(editor->edits(kToggle).automated,
                ElementsAre(1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0, 1.0, 0.0))
        << editor->transcript();
    EXPECT_EQ(editor->edits(kToggle).begins, 0);
}

TEST_P(GalleryWindow, ArrowKeysStepTheControlUnderThePointer) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    // Each tap is a press and release between two polls: one step of the hovered
    // control. The knob turns up a hundredth; the step switch goes one position right;
    // the toggle switches on; the keyboard's three notes go up a semitone each.
    // The pointer rests a few idles before the tap, as a hand does: a tap that lands
    // inside the idle that still saw the pointer elsewhere steps that control.
    const auto restThenTap = [&](EditorPoint at, const std::string& key) {
        editor->moveTo(at);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        editor->tapKey(key);
    };
    restThenTap(kKnobCentre, "Up");
    ASSERT_TRUE(editor->waitForAutomateCount(kKnob, 1)) << editor->transcript();
    restThenTap({kStepsLeft + 60, 229}, "Right");
    ASSERT_TRUE(editor->waitForAutomateCount(kSteps, 1)) << editor->transcript();
    restThenTap(kToggleCentre, "Up");
    ASSERT_TRUE(editor->waitForAutomateCount(kToggle, 1)) << editor->transcript();
    restThenTap({630, 469}, "Right");
    ASSERT_TRUE(editor->waitForAutomateCount(kNote1 + 2, 1)) << editor->transcript();
    const hosttest::ProcessResult result = editor->close();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(editor->edits(kKnob).automated, ElementsAre(DoubleNear(0.36, 1e-6)));
    EXPECT_THAT(editor->edits(kSteps).automated, ElementsAre(0.75));
    EXPECT_THAT(editor->edits(kToggle).automated, ElementsAre(1.0));
    // C, E and G (notes 48, 52, 55, stored as (note + 1) / 128) become C sharp, F and
    // G sharp.
    EXPECT_THAT(editor->edits(kNote1).automated, ElementsAre(DoubleNear(50.0 / 128.0, 1e-6)));
    EXPECT_THAT(editor->edits(kNote1 + 1).automated, ElementsAre(DoubleNear(54.0 / 128.0, 1e-6)));
    EXPECT_THAT(editor->edits(kNote1 + 2).automated, ElementsAre(DoubleNear(57.0 / 128.0, 1e-6)));
    EXPECT_EQ(editor->edits(kKnob).begins, 0);
}

TEST_P(GalleryWindow, DraggingTheXYPadMovesBothItsParameters) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    // The handle's centre under the pointer: the middle, then a quarter across at the
    // bottom edge.
    editor->moveTo({8 + 6 + 76, 426 + 6 + 37});
    editor->press();
    ASSERT_TRUE(editor->waitForAutomateCount(kPadY, 1)) << editor->transcript();
    editor->moveTo({8 + 6 + 38, 426 + 6 + 74});
    ASSERT_TRUE(editor->waitForAutomateCount(kPadY, 2)) << editor->transcript();
    editor->release();
    ASSERT_TRUE(editor->waitForEdits(kPadX, [](const EditLines& e) { return e.ends == 1; }))
        << editor->transcript();
    const hosttest::ProcessResult result = editor->close();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(editor->edits(kPadX).automated, ElementsAre(0.5, 0.25)) << editor->transcript();
    EXPECT_THAT(editor->edits(kPadY).automated, ElementsAre(0.5, 0.0)) << editor->transcript();
    EXPECT_EQ(editor->edits(kPadX).begins, 1);
}

TEST_P(GalleryWindow, DraggingAMultiSliderHandleMovesOnlyItsParameter) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    // The middle handle (value 0.5, left edge at 85), grabbed 5 pixels in: a press
    // that does not move it tells nobody.
    editor->moveTo({90, 589});
    editor->press();
    editor->moveTo({110, 589});
    ASSERT_TRUE(editor->waitForAutomateCount(kHandle2, 1)) << editor->transcript();
    editor->release();
    ASSERT_TRUE(editor->waitForEdits(kHandle1, [](const EditLines& e) { return e.ends == 1; }))
        << editor->transcript();
    const hosttest::ProcessResult result = editor->close();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(editor->edits(kHandle2).automated, ElementsAre(DoubleNear(90.0 / 140.0, 1e-6)))
        << editor->transcript();
    EXPECT_TRUE(editor->edits(kHandle1).automated.empty());
    EXPECT_TRUE(editor->edits(kHandle3).automated.empty());
}

TEST_P(GalleryWindow, DraggingACurvePointMovesItsCoordinates) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    // Point 1 stands at handle position (54, 16); its centre is 4 pixels further on.
    // The press puts it on the pixel grid, the drag moves it by (20, 10).
    editor->moveTo({188 + 54 + 4, 546 + 16 + 4});
    editor->press();
    ASSERT_TRUE(editor->waitForAutomateCount(kCurveY1, 1)) << editor->transcript();
    editor->moveTo({188 + 74 + 4, 546 + 26 + 4});
    ASSERT_TRUE(editor->waitForAutomateCount(kCurveY1, 2)) << editor->transcript();
    editor->release();
    ASSERT_TRUE(editor->waitForEdits(kCurveX0, [](const EditLines& e) { return e.ends == 1; }))
        << editor->transcript();
    const hosttest::ProcessResult result = editor->close();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(editor->edits(kCurveX1).automated,
                ElementsAre(DoubleNear(55.0 / 156.0, 1e-6), DoubleNear(75.0 / 156.0, 1e-6)))
        << editor->transcript();
    EXPECT_THAT(editor->edits(kCurveY1).automated,
                ElementsAre(DoubleNear(1.0 - 16.0 / 78.0, 1e-6), DoubleNear(1.0 - 26.0 / 78.0, 1e-6)))
        << editor->transcript();
    EXPECT_EQ(editor->edits(kCurveX0).begins, 1);
}

TEST_P(GalleryWindow, ClickingKeyboardKeysTogglesTheirNotes) {
    auto editor = openFocused();
    ASSERT_FALSE(HasFailure());
    // C is held by the first note: a click lets it go, a click on D takes that member.
    heldClick(*editor, {553 + 5, kKeyRow}, kNote1, 1);
    heldClick(*editor, {553 + 11 + 5, kKeyRow}, kNote1, 2);
    const hosttest::ProcessResult result = editor->close();
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(editor->edits(kNote1).automated, ElementsAre(0.0, DoubleNear(51.0 / 128.0, 1e-6)))
        << editor->transcript();
    EXPECT_EQ(editor->edits(kNote1).begins, 0) << "a keyboard click is no edit gesture";
}

INSTANTIATE_TEST_SUITE_P(Gallery, GalleryWindow, ::testing::Values(GALLERY_WINDOW_UNDER_WINE != 0),
                         [](const auto& info) { return info.param ? "Wine" : "Native"; });

}  // namespace
}  // namespace editorwindow
