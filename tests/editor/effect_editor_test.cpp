// The editor's idle loop on the headless system: hover and highlight, focus, the
// 100 ms tick, arrow-key polling, the error reports, and layouts with gaps.
#include <algorithm>
#include <thread>
#include <tuple>
#include <utility>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/editor/editor_test_support.h"

namespace {

using namespace editor_test;
using os::headless::state;
using testing::ElementsAre;
using testing::IsEmpty;

// Drives one editor idle by idle against a clock, pointer, focus and keys that the test sets, and
// reads back what the probes recorded. Each test opens its own layout, because some must set the
// clock or the script before the probes are built.
class EditorIdleTest : public testing::Test {
protected:
    void SetUp() override { windows = resetHeadless(); }

    void openWith(std::vector<ControlSpec> layoutRecords) {
        // Moved into the member first, since the layout points into these records for as long as
        // the editor uses it.
        records = std::move(layoutRecords);
        editor = new CEffectEditor(&effect, effect, layoutOf(records));  // owned by the effect
        ASSERT_TRUE(editor->open(windows.parent));
        state().focus = windows.parent;
        idle();  // the first full draw
        // Whatever the opening and the first draw made the probes record is dropped, so tests see
        // only what they cause.
        probeScript().events.clear();
    }
    void pointAt(int x, int y) { state().pointerScreen = {x, y}; }
    // One host idle, the clock advanced first.
    void idle(uint32_t advanceMs = 0) {
        state().now += advanceMs;
        editor->idle();
    }
    // Empties the record as it returns it, so each check sees only the events since the one
    // before.
    std::vector<std::string> takeEvents() { return std::exchange(probeScript().events, {}); }
    std::vector<std::string> boxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : state().messageBoxes) {
            EXPECT_EQ(box.caption, "Error");
            texts.push_back(box.text);
        }
        return texts;
    }

    HostWindows windows{};
    TestEffect effect;
    std::vector<ControlSpec> records;
    CEffectEditor* editor = nullptr;
};

TEST_F(EditorIdleTest, MovingFromFaderToItsDisplayHandsOverHoverAndHighlightInOneIdle) {
    openWith(probeCopyOfPluginLayout());
    pointAt(118, 100);  // the "Warp" fader
    idle();
    // Hover belongs to the one control under the pointer, while the highlight goes to every
    // control with the same tag: the fader at 0 and its display at 1.
    EXPECT_THAT(takeEvents(), ElementsAre("hoverOn 0", "highlightOn 0", "highlightOn 1"));

    pointAt(118, 235);  // the "Warp" display
    idle();
    // The old pair is cleared completely before the new hover begins, so the highlights go off and
    // on again although the pair is the same.
    EXPECT_THAT(takeEvents(), ElementsAre("hoverOff 0", "highlightOff 0", "highlightOff 1",
                                          "hoverOn 1", "highlightOn 0", "highlightOn 1"));
    EXPECT_EQ(editor->hoveredControl(), 1);

    idle();  // nothing moved
    EXPECT_THAT(takeEvents(), IsEmpty());
}

TEST_F(EditorIdleTest, RectanglesIncludeTheirRightAndBottomEdgesAndTheLowestIndexWins) {
    openWith({probeRecord(0, 0, 0, 50, 50), probeRecord(1, 25, 25, 50, 50)});
    struct Case {
        int x, y, hovered;
    };
    // The first rectangle covers 0 to 50 and the second 25 to 75, edges included. (50, 50) lies in
    // both and goes to index 0, (51, 51) lies only in the second, and (76, 75) is one pixel past
    // its right edge.
    for (Case c : {Case{0, 0, 0}, Case{30, 30, 0}, Case{50, 50, 0}, Case{51, 51, 1},
                   Case{75, 75, 1}, Case{76, 75, -1}, Case{75, 76, -1}, Case{200, 5, -1}}) {
        pointAt(c.x, c.y);
        idle();
        EXPECT_EQ(editor->hoveredControl(), c.hovered) << c.x << "," << c.y;
    }
}

TEST_F(EditorIdleTest, FocusCountsOnTheHostsParentOrTheOuterWindowOnly) {
    openWith(probeCopyOfPluginLayout());
    // The window made last is the editor's frame, which openWith has just opened.
    const os::WindowHandle frameWindow = os::headless::lastWindow()->handle;
    struct Case {
        const char* name;
        os::WindowHandle focus;
        bool focused;
    };
    // The decoration is the outer window: its parent is far larger than the frame.
    for (Case c : {Case{"parent", windows.parent, true},
                   Case{"outer window", windows.decoration, true},
                   Case{"top level", windows.topLevel, false},
                   Case{"frame window", frameWindow, false}, Case{"nothing", nullptr, false}}) {
        state().focus = c.focus;
        // Points away from all controls first, so that a hover left by the case before cannot pass
        // for one of this case.
        pointAt(500, 5);
        idle();
        takeEvents();
        pointAt(118, 100);
        idle();
        EXPECT_EQ(editor->hoveredControl(), c.focused ? 0 : -1) << c.name;
        EXPECT_EQ(!takeEvents().empty(), c.focused) << c.name;
    }
}

TEST_F(EditorIdleTest, WhereFocusGoesToTopLevelsAFocusAnywhereInTheFramesTopLevelCounts) {
    openWith(probeCopyOfPluginLayout());
    // Now the focused window and the frame are compared by the top level they belong to, so the
    // top level and the frame window, both refused in the test above, count.
    state().focusOnTopLevels = true;
    const os::WindowHandle frameWindow = os::headless::lastWindow()->handle;
    // Sits beside the frame's own chain of windows and shares only the top level with it.
    const os::WindowHandle toolkitFocus = os::headless::addFakeWindow(windows.topLevel, {1, 1}, false);
    const os::WindowHandle otherTop = os::headless::addFakeWindow(nullptr, {800, 600}, true);
    struct Case {
        const char* name;
        os::WindowHandle focus;
        bool focused;
    };
    for (Case c : {Case{"top level", windows.topLevel, true}, Case{"frame window", frameWindow, true},
                   Case{"a hidden window in the top level", toolkitFocus, true},
                   Case{"another top level", otherTop, false}, Case{"nothing", nullptr, false}}) {
        state().focus = c.focus;
        pointAt(500, 5);
        idle();
        takeEvents();
        pointAt(118, 100);
        idle();
        EXPECT_EQ(editor->hoveredControl(), c.focused ? 0 : -1) << c.name;
    }
}

TEST_F(EditorIdleTest, WithoutFocusNothingIsHoveredAndKeysWaitButTheTickRuns) {
    openWith(probeCopyOfPluginLayout());
    pointAt(118, 100);
    idle();
    takeEvents();

    // Focus on the top level does not count in this mode, so the editor sees itself as unfocused.
    state().focus = windows.topLevel;
    state().arrowPressed[int(os::ArrowKey::Left)] = true;
    idle(100);
    // The hover is given up before the tick, and the tick reaches all ten controls with or without
    // focus.
    EXPECT_THAT(takeEvents(), ElementsAre("hoverOff 0", "highlightOff 0", "highlightOff 1",
                                          "tick 0", "tick 1", "tick 2", "tick 3", "tick 4",
                                          "tick 5", "tick 6", "tick 7", "tick 8", "tick 9"));
    EXPECT_EQ(editor->hoveredControl(), -1);
    EXPECT_TRUE(state().arrowPressed[int(os::ArrowKey::Left)]) << "keys are not read";

    idle(100);  // still unfocused: no hover events again
    // Ten events are the ten ticks alone; the hover was already given up and is not ended twice.
    EXPECT_EQ(takeEvents().size(), 10u);
}

TEST_F(EditorIdleTest, TheTickComesEvery100MsAcrossTheWrapOfTheClock) {
    // Set before the editor opens, so that its tick is timed from this moment: at 50 ms the clock
    // has wrapped and reads 34.
    state().now = 0xFFFFFFF0u;  // 16 ms before the 32-bit count wraps
    openWith({probeRecord(0, 0, 0, 10, 10)});
    std::vector<int> ticked;
    for (uint32_t at : {5u, 50u, 99u, 100u, 150u, 199u, 200u, 420u, 500u}) {
        state().now = 0xFFFFFFF0u + at;
        editor->idle();
        if (!takeEvents().empty()) ticked.push_back(int(at));
    }
    // A tick needs 100 ms since the last one. The late idle at 420 gives one tick, not two, and
    // the count starts again from there, so 500 is only 80 ms on and gives none.
    EXPECT_THAT(ticked, ElementsAre(100, 200, 420));
}

TEST_F(EditorIdleTest, AHeldArrowStepsOncePerTickAndKeysComeLeftRightUpDown) {
    // Probes read this when they are built, so it has to be set before openWith. Without ticks
    // only the keys are left in the record.
    probeScript().wantsTick = false;
    openWith(probeCopyOfPluginLayout());
    pointAt(118, 100);
    idle();
    takeEvents();

    state().arrowDown[int(os::ArrowKey::Left)] = true;
    // Six idles of 50 ms make 300 ms, hence three ticks and three steps, however often the host
    // idles.
    for (int i = 0; i < 6; ++i) idle(50);
    EXPECT_THAT(takeEvents(), ElementsAre("key 11 0", "key 11 0", "key 11 0"));

    state().arrowDown[int(os::ArrowKey::Left)] = false;
    // The pressed flag keeps a tap until the next tick reads it, though the key is no longer down
    // by then.
    state().arrowPressed[int(os::ArrowKey::Up)] = true;  // pressed and released between ticks
    state().arrowPressed[int(os::ArrowKey::Left)] = true;
    idle(100);
    // Left (11) comes before Up (12) although Up was set first: the order is that of the polling,
    // not of the presses.
    EXPECT_THAT(takeEvents(), ElementsAre("key 11 0", "key 12 0"));
}

TEST_F(EditorIdleTest, ArrowKeysAreReadAndForgottenWhileNothingIsHovered) {
    openWith(probeCopyOfPluginLayout());
    pointAt(500, 5);
    state().arrowPressed[int(os::ArrowKey::Down)] = true;
    idle(100);
    // The tick uses up the press even with no control to give it to. Otherwise the tap would step
    // whatever control the pointer came to next.
    EXPECT_FALSE(state().arrowPressed[int(os::ArrowKey::Down)]);

    pointAt(118, 100);
    idle(100);
    // Searching from position 0 only asks whether the event starts with "key"; the ticks that are
    // also recorded do not matter.
    for (const std::string& event : takeEvents()) EXPECT_EQ(event.rfind("key", 0), std::string::npos);
}

TEST_F(EditorIdleTest, ADragKeepsItsControlHoveredWhereverThePointerGoes) {
    openWith(probeCopyOfPluginLayout());
    pointAt(118, 100);
    idle();
    takeEvents();

    // The flag alone stands for the drag; no button is pressed. The pointer then goes to the
    // display, which would take the hover without it.
    editor->getFrame()->setMouseDragActive(true);
    pointAt(118, 235);
    idle();
    idle(100);
    EXPECT_EQ(editor->hoveredControl(), 0);
    for (const std::string& event : takeEvents()) EXPECT_EQ(event.rfind("hover", 0), std::string::npos);

    editor->getFrame()->setMouseDragActive(false);
    // Once the drag is over, the next idle lets the hover follow the pointer again.
    idle();
    EXPECT_EQ(editor->hoveredControl(), 1);
}

// Two instances' editors open at once, side by side: a drag in one holds its own
// hover and leaves the other's to follow the pointer.
TEST_F(EditorIdleTest, ADragInOneEditorLeavesTheHoverOfAnotherToThePointer) {
    openWith(probeCopyOfPluginLayout());
    TestEffect otherEffect;
    auto* other = new CEffectEditor(&otherEffect, otherEffect, layoutOf(records));  // owned by its effect
    ASSERT_TRUE(other->open(windows.parent));
    // Both editors open in the same parent, so the second frame is moved 400 pixels to the right
    // to keep their controls apart on the screen.
    state().windows.back()->origin = {400, 0};
    pointAt(118, 100);
    idle();
    other->idle();
    ASSERT_EQ(editor->hoveredControl(), 0);
    ASSERT_EQ(other->hoveredControl(), -1);

    editor->getFrame()->setMouseDragActive(true);
    // For the second editor, x 518 is its own x 118: first its fader, then its display. x 300 lies
    // to the left of its frame and hovers nothing.
    for (const auto& [x, y, hovered] : {std::tuple{400 + 118, 100, 0}, std::tuple{400 + 118, 235, 1},
                                        std::tuple{300, 100, -1}}) {
        pointAt(x, y);
        idle();
        other->idle();
        EXPECT_EQ(editor->hoveredControl(), 0) << x << "," << y;
        EXPECT_EQ(other->hoveredControl(), hovered) << x << "," << y;
    }
    editor->getFrame()->setMouseDragActive(false);
    other->close();
}

TEST_F(EditorIdleTest, ClosedEditorIgnoresIdleAndParametersAndReopensWithNewControls) {
    probeScript().wantsTick = false;
    openWith(probeCopyOfPluginLayout());
    pointAt(118, 100);
    idle();
    editor->close();
    EXPECT_FALSE(editor->isEditorOpen());
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->control(0), nullptr);
    EXPECT_TRUE(state().windows.empty());

    takeEvents();
    state().arrowPressed[int(os::ArrowKey::Left)] = true;
    // Even a full second past the tick, a closed editor calls no probe and leaves the pressed key
    // unread.
    idle(1000);
    editor->setParameter(0, 0.9f);
    EXPECT_THAT(takeEvents(), IsEmpty());
    EXPECT_TRUE(state().arrowPressed[int(os::ArrowKey::Left)]);
    EXPECT_FALSE(editor->isUpdatePosted());

    // Written straight into the effect's store, so the new controls can only get 0.9 by asking the
    // effect when they are built.
    effect.values[0] = 0.9f;
    ASSERT_TRUE(editor->open(windows.parent));
    ASSERT_NE(editor->control(0), nullptr);
    EXPECT_FLOAT_EQ(editor->control(0)->getValue(), 0.9f);
    // The hover survived the close: leaving the old control clears the new one.
    pointAt(500, 5);
    idle();
    // The new controls never had a hoverOn, yet they get the calls that end the hover, because the
    // editor remembers an index and not a control.
    EXPECT_THAT(takeEvents(), ElementsAre("hoverOff 0", "highlightOff 0", "highlightOff 1"));
}

TEST_F(EditorIdleTest, OpenAnswersFalseAndKeepsNothingWhenTheSystemMakesNoWindow) {
    records = probeCopyOfPluginLayout();
    editor = new CEffectEditor(&effect, effect, layoutOf(records));
    state().refuseWindows = true;
    EXPECT_FALSE(editor->open(windows.parent));
    EXPECT_FALSE(editor->isEditorOpen());
    // A refused window leaves the same state as a closed editor: no frame, no parent and no
    // controls.
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->getParentWindow(), nullptr);
    EXPECT_EQ(editor->control(0), nullptr);
    idle(1000);
    EXPECT_THAT(takeEvents(), IsEmpty());

    state().refuseWindows = false;
    // A refusal is not final: the same editor object opens once the system makes windows again.
    EXPECT_TRUE(editor->open(windows.parent));
    EXPECT_NE(editor->control(0), nullptr);
}

TEST_F(EditorIdleTest, ALayoutWithRecordsThatYieldNoControlIsWalkedAroundThem) {
    // Three records that build nothing, for different reasons: a kind without a factory row, a
    // kind that needs a group around it, and another that yields nothing.
    ControlSpec unknownKind = probeRecord(0, 30, 0, 20, 20);
    unknownKind.kind = 99;
    ControlSpec memberWithoutGroup = probeRecord(0, 60, 0, 20, 20);
    memberWithoutGroup.kind = 5;
    ControlSpec noRow = probeRecord(0, 90, 0, 20, 20);
    noRow.kind = 24;
    openWith({probeRecord(0, 0, 0, 20, 20), unknownKind, memberWithoutGroup, noRow,
              probeRecord(0, 120, 0, 20, 20)});
    EXPECT_EQ(editor->getFrame()->viewCount(), 2);
    // A record without a control leaves a null at its index instead of moving the later ones up,
    // so the last probe is still control 4.
    for (int i : {1, 2, 3}) EXPECT_EQ(editor->control(i), nullptr);

    // Inside the rectangle of the unknown kind: a record without a control cannot be hovered.
    pointAt(35, 5);
    idle(100);
    EXPECT_EQ(editor->hoveredControl(), -1);
    takeEvents();
    pointAt(5, 5);
    state().arrowPressed[int(os::ArrowKey::Up)] = true;
    idle(100);
    // Highlight and tick step over the three nulls and still reach control 4, which shares tag 0
    // with control 0.
    EXPECT_THAT(takeEvents(), ElementsAre("hoverOn 0", "highlightOn 0", "highlightOn 4", "tick 0",
                                          "tick 4", "key 12 0"));

    editor->setParameter(0, 0.25f);
    EXPECT_FLOAT_EQ(editor->control(4)->getValue(), 0.25f);
    // An edit made in control 4 has to find its twin at 0 across the gap, as the store above had
    // to find both.
    static_cast<CProbeControl*>(editor->control(4))->userSets(0.75f, editor->getFrame()->drawContext());
    EXPECT_FLOAT_EQ(editor->control(0)->getValue(), 0.75f);
    EXPECT_TRUE(state().messageBoxes.empty());
    editor->close();
}

// Forty records, each with a tag of its own: every one is built and hovered, and values
// posted from another thread reach the records past the first 32 at the next idle.
TEST_F(EditorIdleTest, ALayoutOfFortyRecordsBuildsAndFollowsEveryOne) {
    std::vector<ControlSpec> grid;
    for (int i = 0; i < 40; ++i) {
        grid.push_back(probeRecord(i, (i % 10) * 30, (i / 10) * 30, 20, 20));
    }
    openWith(grid);
    EXPECT_EQ(editor->getFrame()->viewCount(), 40);
    ASSERT_NE(editor->control(39), nullptr);
    // Record 39 sits in column 9 and row 3, so its rectangle starts at (270, 90).
    pointAt(275, 95);
    idle();
    EXPECT_EQ(editor->hoveredControl(), 39);

    // Stores made on another thread must not touch the controls there; the next idle brings them
    // over. The join ends the thread before anything is read, so the test itself has no race.
    std::thread([&] {
        effect.setParameter(33, 0.25f);
        effect.setParameter(39, 0.75f);
    }).join();
    // Still the old value: the store has been posted but not yet applied.
    EXPECT_FLOAT_EQ(editor->control(39)->getValue(), 0.0f);
    idle();
    // TestEffect stores nothing past index 4 but still reports it to the editor, so this value can
    // only have come through the post.
    EXPECT_FLOAT_EQ(editor->control(33)->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(editor->control(39)->getValue(), 0.75f);
    // 33 - 32 = 1: an index that wrapped at 32 would have put the value into control 1.
    EXPECT_FLOAT_EQ(editor->control(1)->getValue(), effect.getParameter(1));
    EXPECT_FLOAT_EQ(editor->control(38)->getValue(), 0.0f);
}

TEST_F(EditorIdleTest, OnKeyDownAnswersOneForEveryKey) {
    openWith({probeRecord(0, 0, 0, 10, 10)});
    for (uint8_t virt : {0, 1, 11, 12, 13, 14, 50}) {
        VstKeyCode key{'a', virt, 0};
        EXPECT_EQ(editor->onKeyDown(key), 1);
    }
    // The event is answered but reaches no control; key steps come from the polling in idle.
    EXPECT_THAT(takeEvents(), IsEmpty());
}

// What to break in the probe and what must follow: the exact error boxes in order, and whether the
// key event was still recorded.
struct IdleFaultCase {
    const char* name;
    Fault fault;
    bool standardError;
    std::vector<std::string> boxes;
    bool keyDelivered;
};

class EditorIdleFaultTest : public EditorIdleTest,
                            public testing::WithParamInterface<IdleFaultCase> {};

TEST_P(EditorIdleFaultTest, ReportsTheStageAndCarriesOnAsFarAsItMay) {
    const IdleFaultCase& c = GetParam();
    openWith({probeRecord(0, 0, 0, 20, 20)});
    pointAt(5, 5);
    idle();
    takeEvents();
    // Set only after the opening and the first draw, which call some of the same probe methods and
    // would fail too early.
    probeScript().fault = c.fault;
    probeScript().standardError = c.standardError;
    // A control is drawn in idle only when dirty, so the draw faults need this; the waiting Left
    // key and the 100 ms below bring in the tick and key stages.
    editor->control(0)->setDirty(true);
    state().arrowPressed[int(os::ArrowKey::Left)] = true;

    idle(100);
    EXPECT_EQ(boxTexts(), c.boxes);
    std::vector<std::string> events = takeEvents();
    // A failing tick ends the stage before the keys are read, while a failing draw leaves them
    // alone. A failing key handler still counts as delivered, since the probe records the event
    // before it throws.
    EXPECT_EQ(std::find(events.begin(), events.end(), "key 11 0") != events.end(), c.keyDelivered);
}

// A standard exception adds a second box with its what() text; the plain int has none, so only the
// stage is reported, with the control's index when a key failed. The names become part of the test
// names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, EditorIdleFaultTest,
    testing::Values(
        IdleFaultCase{"TickStandard", Fault::Tick, true,
                      {"Oh No! Error in idle key() function XXX!", "probe failed"}, false},
        IdleFaultCase{"TickOther", Fault::Tick, false,
                      {"Oh No! Error in idle key() function XXX!"}, false},
        IdleFaultCase{"DrawStandard", Fault::Draw, true,
                      {"Oh No! Error in AEffGUIEditor::idle() function!", "probe failed"}, true},
        IdleFaultCase{"DrawOther", Fault::Draw, false,
                      {"Oh No! Error in AEffGUIEditor::idle() function!"}, true},
        IdleFaultCase{"KeyStandard", Fault::Key, true,
                      {"Oh No! Error in idle key() function!", "probe failed"}, true},
        IdleFaultCase{"KeyOther", Fault::Key, false,
                      {"Oh No! Error in idle key() function!\nControl: 0\n"}, true}),
    [](const testing::TestParamInfo<IdleFaultCase>& info) { return info.param.name; });

TEST_F(EditorIdleTest, AFailingControlStoreIsReportedAndTheUpdateStillPosted) {
    openWith({probeRecord(0, 0, 0, 20, 20)});
    ASSERT_FALSE(editor->isUpdatePosted());
    probeScript().fault = Fault::SetValue;
    // Calls the editor directly, as the effect does when it reports a stored value.
    editor->setParameter(0, 0.5f);
    EXPECT_THAT(boxTexts(),
                ElementsAre("CEffect::setParameter function!\nDEBUG INFO: 2\nID: 0\nValue: 0.50000\n"));
    EXPECT_TRUE(editor->isUpdatePosted());
}

// The stage at which a user's edit breaks, either in the probe or in the effect's automation, and
// the single box that must report it.
struct EditFaultCase {
    const char* name;
    Fault fault;
    bool failAutomation;
    const char* box;
};

class EditorEditFaultTest : public EditorIdleTest,
                            public testing::WithParamInterface<EditFaultCase> {};

TEST_P(EditorEditFaultTest, ReportsTheStageReached) {
    const EditFaultCase& c = GetParam();
    openWith({probeRecord(0, 0, 0, 20, 20)});
    // Armed only after openWith, because building and drawing the control would already run into
    // these faults.
    probeScript().fault = c.fault;
    effect.failAutomation = c.failAutomation;
    static_cast<CProbeControl*>(editor->control(0))
        ->userSets(0.75f, editor->getFrame()->drawContext());
    EXPECT_THAT(boxTexts(), ElementsAre(c.box));
}

// The first number and the last line of each text tell how far the edit got: 0 when the tag cannot
// be read, 1 when the automation throws, and 3 when the store went through and the redraw failed.
INSTANTIATE_TEST_SUITE_P(
    Stages, EditorEditFaultTest,
    testing::Values(
        EditFaultCase{"Start", Fault::GetTag, false,
                      "CEffectEditor::valueChanged function!\nDEBUG INFO: 0:1\nTag: 0\n"
                      "Value: 0.75000\nstart"},
        EditFaultCase{"Automation", Fault::None, true,
                      "CEffectEditor::valueChanged function!\nDEBUG INFO: 1:1\nTag: 0\n"
                      "Value: 0.75000\nbefore automated"},
        EditFaultCase{"Redraw", Fault::Draw, false,
                      "CEffectEditor::valueChanged function!\nDEBUG INFO: 3:1\nTag: 0\n"
                      "Value: 0.75000\nafter single update"}),
    [](const testing::TestParamInfo<EditFaultCase>& info) { return info.param.name; });

}  // namespace
