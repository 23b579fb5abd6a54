// The control gallery on the headless system: its layout builds one control of every
// kind the library has, bound to the gallery plug-in's parameters.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <typeinfo>
#include <vector>

#include "controls/bar_meter.h"
#include "controls/curve_editor.h"
#include "controls/fader.h"
#include "controls/frame_display.h"
#include "controls/menu_display.h"
#include "controls/momentary_button.h"
#include "controls/multi_slider.h"
#include "controls/note_keyboard.h"
#include "controls/polar_pad.h"
#include "controls/rotary_knob.h"
#include "controls/sector_pad.h"
#include "controls/step_switch.h"
#include "controls/toggle_switch.h"
#include "controls/value_display.h"
#include "controls/xy_pad.h"
#include "gallery/gallery_editor.h"
#include "gallery/gallery_effect.h"
#include "platform/os/headless.h"

namespace {

// Drives the gallery plug-in's editor in the headless system, with a host callback that notes down
// what gets automated. Changes enter from either end: a test edits a control and reports it
// through valueChanged, or sets a parameter on the effect as a host would; the control, the
// effect's parameter and gAutomated are then compared. Time stands still until a test moves the
// headless clock, and work left for later happens in idle(), so each check depends on whether an
// idle has run before it. The key tests add focus, pointer and arrow keys through the same
// headless state, which the next idle picks up.
struct Automation {
    int32_t index;
    float value;
};
// Global because the host callback is a plain function that cannot reach the fixture. It keeps
// arrival order, and tests clear it again before a step whose automation they want to see alone.
std::vector<Automation> gAutomated;

// Answers the version query with 2400 and everything else with 0. Only automation is recorded, so
// an empty gAutomated says nothing about other calls to the host.
intptr_t VST_CALL recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*,
                                float value) {
    if (opcode == audioMasterAutomate) gAutomated.push_back({index, value});
    return opcode == audioMasterVersion ? 2400 : 0;
}

class GalleryEditorTest : public testing::Test {
protected:
    // The effect member is already constructed here, so clearing gAutomated also drops anything
    // its construction sent. The headless reset has to come before the window is added, since it
    // would otherwise work on state this test has just set up.
    void SetUp() override {
        os::headless::reset();
        gAutomated.clear();
        editor = static_cast<CGalleryEditor*>(createGalleryEditor(&effect));
        ASSERT_NE(editor, nullptr);
        parent = os::headless::addFakeWindow(nullptr, {720, 640}, true);
        ASSERT_TRUE(editor->open(parent));
    }
    // Runs after a failed SetUp too, where editor may still be null. It also closes an editor that
    // is no longer open, as after WithoutAWindowItDoesNotOpen, so close() has to accept that.
    void TearDown() override {
        if (editor) editor->close();
    }
    // The record of the layout that builds the first control of this class.
    template <typename Control>
    Control* first() {
        // The cast also accepts derived classes, so the result is the first record that is a
        // Control in the wider sense. With the editor closed control(i) is null, the cast stays
        // null and the search ends with nullptr.
        for (int i = 0; i < kGalleryRecordCount; ++i) {
            if (auto* c = dynamic_cast<Control*>(editor->control(i))) return c;
        }
        return nullptr;
    }
    // Moves the clock first and then runs a single idle, however long the span: idleFor(300) is
    // one tick, not three of 100 ms. idleFor(0) runs an idle without letting time pass.
    void idleFor(uint32_t milliseconds) {
        os::headless::state().now += milliseconds;
        editor->idle();
    }

    // Built anew for each test along with the fixture, so parameters start from their defaults and
    // no test sees another's changes.
    CGalleryEffect effect{recordingHost};
    CGalleryEditor* editor = nullptr;  // owned by the effect
    os::WindowHandle parent = nullptr;
};

TEST_F(GalleryEditorTest, TheLayoutBuildsEveryRecordAndEveryKindOfTheLibrary) {
    std::set<int32_t> kinds;
    for (int i = 0; i < kGalleryRecordCount; ++i) {
        ASSERT_NE(editor->control(i), nullptr) << "record " << i;
        kinds.insert(GalleryLayoutTable[i].kind);
    }
    std::set<int32_t> everyKind;
    for (int32_t kind = 0; kind < 24; ++kind) everyKind.insert(kind);
    // Equality of the sets fails both ways: when one of the kinds 0 to 23 has no record, and when
    // a record has a kind outside that range.
    EXPECT_EQ(kinds, everyKind);
    EXPECT_EQ(editor->getFrame()->viewCount(), kGalleryRecordCount);
    ASSERT_NE(first<CRotaryKnob>(), nullptr);
    EXPECT_FLOAT_EQ(first<CRotaryKnob>()->getValue(), 0.35f);
    EXPECT_FLOAT_EQ(first<CRotaryKnob>()->getDefaultValue(), 0.35f);
    EXPECT_NE(first<CValueDisplay>(), nullptr);
    EXPECT_NE(first<CMenuDisplay>(), nullptr);
    // Every bitmap control found its artwork.
    for (const auto* c : {static_cast<CControl*>(first<CVerticalFader>()),
                          static_cast<CControl*>(first<CHorizontalFader>()),
                          static_cast<CControl*>(first<CHorizontalStepSwitch>()),
                          static_cast<CControl*>(first<CVerticalStepSwitch>()),
                          static_cast<CControl*>(first<CToggleSwitch>()),
                          static_cast<CControl*>(first<CMomentaryButton>()),
                          static_cast<CControl*>(first<CBarMeter>()),
                          static_cast<CControl*>(first<CDecayingFrameDisplay>()),
                          static_cast<CControl*>(first<CFrameDisplay>())}) {
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->getBackground(), nullptr) << typeid(*c).name();
    }
}

// The test plays the control's part: it sets the value and then calls valueChanged itself. The
// knob and the bar meter share a tag, yet exactly one automation may result; a second would mean
// that updating the linked control was taken for another edit.
TEST_F(GalleryEditorTest, AUserEditAutomatesItsParameterAndMovesTheLinkedControls) {
    CRotaryKnob* knob = first<CRotaryKnob>();
    CBarMeter* bar = first<CBarMeter>();
    ASSERT_TRUE(knob && bar);
    ASSERT_EQ(bar->getTag(), knob->getTag());
    knob->setValue(0.75f);
    editor->valueChanged(editor->getFrame()->drawContext(), knob);
    ASSERT_EQ(gAutomated.size(), 1u);
    EXPECT_EQ(gAutomated[0].index, kGalleryKnob);
    EXPECT_FLOAT_EQ(gAutomated[0].value, 0.75f);
    EXPECT_FLOAT_EQ(effect.getParameter(kGalleryKnob), 0.75f);
    EXPECT_FLOAT_EQ(bar->getValue(), 0.75f);
    // Drawn with the knob, at once.
    EXPECT_FALSE(bar->isDirty());
    EXPECT_FALSE(knob->isDirty());
}

// Set on the editor's own thread, the value is in the control before any idle. Nothing may be
// automated, or the host would get its own change back as a user edit.
TEST_F(GalleryEditorTest, AHostChangeReachesTheControlsAtOnceAndIsDrawnAtTheNextIdle) {
    CToggleSwitch* toggle = first<CToggleSwitch>();
    ASSERT_NE(toggle, nullptr);
    effect.setParameter(kGalleryToggle, 1.0f);
    EXPECT_FLOAT_EQ(toggle->getValue(), 1.0f);
    idleFor(20);
    EXPECT_FLOAT_EQ(toggle->getValue(), 1.0f);
    EXPECT_FALSE(toggle->isDirty());
    EXPECT_TRUE(gAutomated.empty());
}

TEST_F(GalleryEditorTest, AChangeFromAnotherThreadReachesTheControlsAtTheNextIdleOnly) {
    CToggleSwitch* toggle = first<CToggleSwitch>();
    ASSERT_NE(toggle, nullptr);
    std::thread host([this] { effect.setParameter(kGalleryToggle, 1.0f); });
    // Joining first means the parameter is certainly set before the checks, so the toggle's old
    // value shows that the change is waiting for an idle and not that the thread is late.
    host.join();
    EXPECT_FLOAT_EQ(toggle->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(effect.getParameter(kGalleryToggle), 1.0f);
    idleFor(20);
    EXPECT_FLOAT_EQ(toggle->getValue(), 1.0f);
    EXPECT_FALSE(toggle->isDirty());
    EXPECT_TRUE(gAutomated.empty());
}

TEST_F(GalleryEditorTest, TheButtonLightsTheLampWhichDecaysOverTheTicks) {
    CMomentaryButton* button = first<CMomentaryButton>();
    CDecayingFrameDisplay* lamp = first<CDecayingFrameDisplay>();
    ASSERT_TRUE(button && lamp);
    // Pressed and released with no idle between: the lamp must keep the 1 although the button is
    // back at 0 before the first tick.
    button->setValue(1.0f);
    editor->valueChanged(nullptr, button);
    button->setValue(0.0f);
    editor->valueChanged(nullptr, button);
    EXPECT_FLOAT_EQ(lamp->getValue(), 1.0f);
    // Held for 300 ms, then a tenth less every 100 ms.
    for (int tick = 0; tick < 3; ++tick) idleFor(100);
    EXPECT_NEAR(lamp->getValue(), 0.9f, 1e-6f);
    // Nine more ticks take the remaining 0.9 down by a tenth each. The comparison with 0 is exact,
    // so rounding left over from the repeated steps must not keep the lamp slightly lit.
    for (int tick = 0; tick < 9; ++tick) idleFor(100);
    EXPECT_EQ(lamp->getValue(), 0.0f);
}

// SetUp has already opened the editor, so this is a second open that fails. The frame and controls
// of the first must be gone afterwards, not left behind half alive.
TEST_F(GalleryEditorTest, WithoutAWindowItDoesNotOpen) {
    os::headless::state().refuseWindows = true;
    EXPECT_FALSE(editor->open(os::headless::addFakeWindow(nullptr, {720, 640}, true)));
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->control(0), nullptr);
    // Has no expectation of its own: it passes by returning, with no frame to work on.
    editor->idle();
}

// The tags of a group's members in list order.
std::vector<long> memberTags(const CGroupControl* group) {
    std::vector<long> tags;
    // The links form a chain through the group that ends in null, and a control's tag is the index
    // of its parameter, so the result can be compared with parameter lists directly.
    for (CGroupMemberLink* link = group->firstMember(); link; link = link->next) {
        tags.push_back(link->memberControl()->getTag());
    }
    return tags;
}

TEST_F(GalleryEditorTest, EachGroupHoldsItsParametersInItsMembersOrder) {
    const CGroupControl* pad = first<CXYPad>();
    const CGroupControl* sector = first<CSectorPad>();
    const CGroupControl* keyboard = first<CNoteKeyboard>();
    const CGroupControl* slider = first<CMultiSlider>();
    const CGroupControl* curve = first<CCurveEditor>();
    const CGroupControl* polar = nullptr;
    // A sector pad also passes the cast to CPolarPad, so first<CPolarPad>() could return the pad
    // already held in sector. The loop skips those and stops at the first plain polar pad.
    for (int i = 0; i < kGalleryRecordCount && !polar; ++i) {
        auto* c = dynamic_cast<CPolarPad*>(editor->control(i));
        if (c && !dynamic_cast<CSectorPad*>(c)) polar = c;
    }
    ASSERT_TRUE(pad && polar && sector && keyboard && slider && curve);
    // Y comes before X in this group, so memberAt(1) below is the X member.
    EXPECT_EQ(memberTags(pad), (std::vector<long>{kGalleryPadY, kGalleryPadX}));
    EXPECT_EQ(memberTags(polar), (std::vector<long>{kGalleryAngle, kGalleryDistance}));
    EXPECT_EQ(memberTags(sector), (std::vector<long>{kGallerySectorAngle, kGallerySectorDistance,
                                                      kGallerySectorSize, kGallerySectorWidth}));
    EXPECT_EQ(memberTags(keyboard), (std::vector<long>{kGalleryNote1, kGalleryNote2, kGalleryNote3}));
    EXPECT_EQ(memberTags(slider),
              (std::vector<long>{kGalleryHandle1, kGalleryHandle2, kGalleryHandle3}));
    // Four points with two coordinates each.
    EXPECT_EQ(memberTags(curve).size(), 8u);
    EXPECT_FLOAT_EQ(pad->memberAt(1)->getValue(), 0.3f) << "bound to its parameter";
    // The curve's points stand where their parameters put them: 156 x 78 positions.
    const auto* points = static_cast<const CCurveEditor*>(curve);
    // Positions count from the top left, so a parameter of 1 is the top row and y is turned over.
    // The 156 columns run from 0 to 155, which makes point 3 stand in the last one.
    EXPECT_EQ(points->getPixelPosition(0), CPoint(0, 55));
    EXPECT_EQ(points->getPixelPosition(1), CPoint(54, 16));
    EXPECT_EQ(points->getPixelPosition(3), CPoint(155, 23));
    // No member takes a click: the group under the pointer gets it.
    for (int i = 0; i < kGalleryRecordCount; ++i) {
        if (dynamic_cast<CGroupMember*>(editor->control(i))) {
            EXPECT_TRUE(editor->control(i)->mouseableArea.isEmpty()) << "record " << i;
        }
    }
}

TEST_F(GalleryEditorTest, AHostChangeOfACurveParameterMovesItsPointAtTheNextIdle) {
    auto* curve = first<CCurveEditor>();
    ASSERT_NE(curve, nullptr);
    effect.setParameter(kGalleryCurveY1, 0.5f);
    idleFor(20);
    // (1 - 0.5) x 78 = 39 rows down; column 54 stays, as only Y changed.
    EXPECT_EQ(curve->getPixelPosition(1), CPoint(54, 39));
    EXPECT_TRUE(gAutomated.empty());
}

TEST_F(GalleryEditorTest, ClosedItHoldsNoControlsAndIdleDoesNothing) {
    editor->close();
    EXPECT_EQ(editor->control(0), nullptr);
    // Set while no control exists, the value lives in the effect alone. Reopening must build the
    // knob from it, giving 0.1 and not the default 0.35.
    effect.setParameter(kGalleryKnob, 0.1f);
    editor->idle();
    ASSERT_TRUE(editor->open(os::headless::addFakeWindow(nullptr, {720, 640}, true)));
    EXPECT_FLOAT_EQ(first<CRotaryKnob>()->getValue(), 0.1f);
}

// Hover, highlight and the arrow keys, with the gallery's window focused and the
// pointer in the middle of a control's cell.
class GalleryKeysTest : public GalleryEditorTest {
protected:
    void SetUp() override {
        GalleryEditorTest::SetUp();
        os::headless::state().focus = parent;
        idleFor(0);  // the first full draw
    }
    // The panel's coordinates are stored as screen coordinates unchanged, which works as long as
    // the fake window's contents start at the screen's origin. The idle is what makes the editor
    // notice the move.
    void pointAt(CPoint where) {
        os::headless::state().pointerScreen = {int(where.x), int(where.y)};
        idleFor(0);
    }
    // A key pressed and released since the last tick, then the next tick.
    void tap(os::ArrowKey key) {
        // The flag is set here and not cleared, so one step per tap depends on the idle consuming
        // it.
        os::headless::state().arrowPressed[int(key)] = true;
        idleFor(100);
    }
    // Keeps order and repeats, so comparing with an exact list also catches a step that was sent
    // twice.
    std::vector<float> automatedValues(int32_t index) const {
        std::vector<float> values;
        for (const Automation& a : gAutomated) {
            if (a.index == index) values.push_back(a.value);
        }
        return values;
    }
    // The frame's pixels over a control, row by row.
    std::vector<uint32_t> pixelsOver(int record) const {
        // The right and bottom edges are exclusive. The pixels come from the frame's buffer, so
        // they show what was really drawn and not just the control's state.
        const CRect& area = editor->control(record)->size;
        const std::vector<uint32_t>& frame = editor->getFrame()->pixels();
        const int width = 720;  // the panel's
        std::vector<uint32_t> pixels;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) pixels.push_back(frame[size_t(y * width + x)]);
        }
        return pixels;
    }
    // Needs an open editor, as the controls are used without a null check. Records come out
    // ascending, the order in which the expected lists are written.
    std::vector<int> highlightedRecords() const {
        std::vector<int> records;
        for (int i = 0; i < kGalleryRecordCount; ++i) {
            if (editor->control(i)->isHighlighted()) records.push_back(i);
        }
        return records;
    }
};

// The knob is 48 x 48 at 66, 205, so its centre is 66 + 24 = 90 and 205 + 24 = 229.
const CPoint kAtKnob{90, 229};
const CPoint kAtSteps{270, 229};
const CPoint kAtToggle{630, 229};
const CPoint kAtKeyboard{630, 469};

TEST_F(GalleryKeysTest, HoverHighlightsTheControlAndTheOthersOfItsParameter) {
    struct Case {
        CPoint where;
        int hovered;
        std::vector<int> highlighted;
    };
    // The knob shares its parameter with the bar meter of record 9; a group's members
    // take no highlight of their own.
    const Case cases[] = {
        {kAtKnob, 4, {4, 9}},
        {kAtSteps, 5, {5}},
        {kAtToggle, 7, {7}},
        {kAtKeyboard, 25, {25}},
    };
    for (const Case& c : cases) {
        // Taken before the pointer arrives. No two neighbouring cases use the same control, so
        // this is its look without the highlight.
        const std::vector<uint32_t> plain = pixelsOver(c.hovered);
        pointAt(c.where);
        EXPECT_EQ(editor->hoveredControl(), c.hovered) << c.where.x << "," << c.where.y;
        EXPECT_NE(pixelsOver(c.hovered), plain) << "the highlight shows";
        EXPECT_TRUE(editor->control(c.hovered)->isHovered());
        EXPECT_EQ(highlightedRecords(), c.highlighted) << c.where.x << "," << c.where.y;
        EXPECT_FALSE(editor->control(c.hovered)->isDirty()) << "drawn highlighted in the same idle";
    }
    // A spot over no control: leaving must clear the highlight as well as the hover, including on
    // record 25, the last one visited.
    pointAt({2, 2});
    EXPECT_EQ(editor->hoveredControl(), -1);
    EXPECT_TRUE(highlightedRecords().empty());
    EXPECT_FALSE(editor->control(25)->isHovered());
}

TEST_F(GalleryKeysTest, ArrowKeysStepTheHoveredControlAndAutomateItsParameter) {
    struct Case {
        CPoint where;
        os::ArrowKey key;
        int32_t parameter;
        float value;
    };
    // Each case starts from the defaults: knob 0.35, steps 0.5 of five positions,
    // toggle off. The knob turns upward, and two steps at a time across.
    const Case cases[] = {
        {kAtKnob, os::ArrowKey::Up, kGalleryKnob, 0.36f},
        {kAtKnob, os::ArrowKey::Right, kGalleryKnob, 0.37f},
        {kAtKnob, os::ArrowKey::Down, kGalleryKnob, 0.34f},
        {kAtSteps, os::ArrowKey::Right, kGallerySteps, 0.75f},
        {kAtSteps, os::ArrowKey::Left, kGallerySteps, 0.25f},
        {kAtToggle, os::ArrowKey::Up, kGalleryToggle, 1.0f},
        {kAtToggle, os::ArrowKey::Right, kGalleryToggle, 1.0f},
    };
    for (const Case& c : cases) {
        // Undoes the previous case's step. The clear comes after it so that the list holds just
        // what the tap sends.
        effect.setParameter(c.parameter, GalleryParameterTable[c.parameter].defaultValue);
        gAutomated.clear();
        pointAt(c.where);
        tap(c.key);
        // One tap, one automation. The knob goes by 0.01 up or down and 0.02 across: 0.35 becomes
        // 0.36, 0.34 or 0.37. Five switch positions lie 0.25 apart, so 0.5 becomes 0.75 or 0.25.
        EXPECT_THAT(automatedValues(c.parameter), testing::ElementsAre(testing::FloatEq(c.value)))
            << "parameter " << c.parameter << ", key " << int(c.key);
        EXPECT_FLOAT_EQ(editor->control(editor->hoveredControl())->getValue(), c.value);
    }
    // Keys that mean nothing to the control tell nobody: the step switch goes along.
    effect.setParameter(kGallerySteps, 0.5f);
    gAutomated.clear();
    pointAt(kAtSteps);
    // The switch stands in the middle with room on both sides, so silence means the key is ignored
    // and not that an end was reached.
    tap(os::ArrowKey::Up);
    EXPECT_TRUE(gAutomated.empty());
}

TEST_F(GalleryKeysTest, TheKeyboardsArrowsTransposeEveryNoteByASemitone) {
    pointAt(kAtKeyboard);
    // Notes 48, 52 and 55 are (note + 1) / 128.
    tap(os::ArrowKey::Right);
    // Note 48 is stored as 49/128 and moves to 50/128. Exact comparison is fine, since these
    // fractions of 128 have exact float values.
    EXPECT_THAT(automatedValues(kGalleryNote1), testing::ElementsAre(50.0f / 128.0f));
    EXPECT_THAT(automatedValues(kGalleryNote2), testing::ElementsAre(54.0f / 128.0f));
    EXPECT_THAT(automatedValues(kGalleryNote3), testing::ElementsAre(57.0f / 128.0f));
    gAutomated.clear();
    tap(os::ArrowKey::Left);
    tap(os::ArrowKey::Left);
    // The first step left returns to the starting note 48, the second goes on to 47, stored as
    // 48/128.
    EXPECT_THAT(automatedValues(kGalleryNote1),
                testing::ElementsAre(49.0f / 128.0f, 48.0f / 128.0f));
    EXPECT_FLOAT_EQ(effect.getParameter(kGalleryNote3), 55.0f / 128.0f);
    // Up and down leave the notes where they are.
    gAutomated.clear();
    tap(os::ArrowKey::Up);
    tap(os::ArrowKey::Down);
    EXPECT_TRUE(gAutomated.empty());
}

TEST_F(GalleryKeysTest, ANoteDropsOnceItWandersAFewSemitonesPastEitherEnd) {
    // The two octaves run from note 48 to note 72; a step left from below note 45, or
    // right from above note 74, lets the note go.
    struct Case {
        float start;
        os::ArrowKey key;
        std::vector<float> steps;
    };
    // The limit is tested on the note before the step. From 46/128, note 45, the first step left
    // is allowed and gives note 44; the next starts below 45 and gives 0, which means no note. The
    // last case starts outside the limit at note 44 but moves back inward, so it is kept.
    const Case cases[] = {
        {46.0f / 128.0f, os::ArrowKey::Left, {45.0f / 128.0f, 0.0f}},
        {75.0f / 128.0f, os::ArrowKey::Right, {76.0f / 128.0f, 0.0f}},
        {45.0f / 128.0f, os::ArrowKey::Right, {46.0f / 128.0f, 47.0f / 128.0f}},
    };
    for (const Case& c : cases) {
        effect.setParameter(kGalleryNote1, c.start);
        // Emptying the other two leaves one note to follow, and shows that an empty member is not
        // transposed into a real note.
        effect.setParameter(kGalleryNote2, 0.0f);
        effect.setParameter(kGalleryNote3, 0.0f);
        gAutomated.clear();
        pointAt(kAtKeyboard);
        tap(c.key);
        tap(c.key);
        EXPECT_EQ(automatedValues(kGalleryNote1), c.steps) << "from " << c.start * 128.0f - 1.0f;
        EXPECT_TRUE(automatedValues(kGalleryNote2).empty()) << "no note: nothing to move";
    }
}

}  // namespace
