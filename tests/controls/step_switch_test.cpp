/*
 * Presses, keys and draws drive a horizontal and a vertical step switch, and the results are read
 * back as values, listener calls, edit gestures and frame pixels. The fixture builds each switch
 * over a strip whose frames differ in colour, so one pixel names the frame drawn. The vertical
 * switch goes through the same helpers as the horizontal one because its pointer converts to the
 * horizontal type. Several tests share one listener or one switch between cases, so earlier calls
 * and the last drawn value matter to what follows.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "control_harness.h"
#include "controls/step_switch.h"
#include "strip_bitmap.h"

namespace controls_test {
namespace {

// Frame k has the colour base + k, so the two bases must stay further apart than the number of
// frames. A pixel then gives both the strip and the frame: 0x200003 would be frame 3 of the
// alternate one.
constexpr uint32_t kStrip = 0x100000;
constexpr uint32_t kAltStrip = 0x200000;

// Five positions over 100 x 20 pixels at (50, 40), or three over 20 x 60 pixels at
// (200, 100) for the vertical switch; frames of the control's height.
class StepSwitchTest : public ControlTest {
protected:
    // A null background falls back to the fixture's own strip, so this helper cannot build a
    // switch without one; the test for that case constructs its switch directly.
    CHorizontalStepSwitch* makeHorizontal(CBitmap* background = nullptr, CBitmap* alt = nullptr) {
        return add(new CHorizontalStepSwitch(
            CRect(50, 40, 150, 60), &listener, 2,
            {.frameHeight = 20,
             .positionCount = 5,
             .frameStrip = background ? background : across.get(),
             .altFrameStrip = alt}));
    }
    CVerticalStepSwitch* makeVertical() {
        return add(new CVerticalStepSwitch(
            CRect(200, 100, 220, 160), &listener, 2,
            {.frameHeight = 60, .positionCount = 3, .frameStrip = upright.get()}));
    }
    float valueAfterClick(CHorizontalStepSwitch* s, CPoint where) {
        press(s, where, os::kButtonLeft);
        return s->getValue();
    }
    BitmapRef across = stripBitmap(100, 20, 5, kStrip);
    BitmapRef upright = stripBitmap(20, 60, 3, kStrip);
};

// A position is 100 / 5 = 20 pixels wide and its value is the index over 4. At x = 39 the index is
// 39 / 20 = 1, giving 0.25; at x = 140 it would be 7 and is held at 4, giving 1.
TEST_F(StepSwitchTest, FivePositionsShareOneHundredPixelsAndClampOutside) {
    struct Case {
        int x;
        float value;
    };
    CHorizontalStepSwitch* s = makeHorizontal();
    for (const Case c : {Case{0, 0.0f}, Case{19, 0.0f}, Case{20, 0.25f}, Case{39, 0.25f},
                         Case{40, 0.5f}, Case{59, 0.5f}, Case{60, 0.75f}, Case{79, 0.75f},
                         Case{80, 1.0f}, Case{99, 1.0f}, Case{-1, 0.0f}, Case{-30, 0.0f},
                         Case{100, 1.0f}, Case{140, 1.0f}}) {
        const float value = valueAfterClick(s, CPoint(50 + c.x, 50));
        EXPECT_FLOAT_EQ(value, c.value) << c.x;
        // Left of the switch the position would be -0: the host gets +0.
        EXPECT_FALSE(std::signbit(value)) << c.x;
    }
}

// With three positions the value is the index over 2. At y = 121 the distance from the bottom edge
// is 39, index 1, value 0.5; at y = 120 it is 40, index 2, value 1. The top edge, y = 100, gives
// 60 / 20 = 3, which is held at 2.
TEST_F(StepSwitchTest, TheVerticalSwitchCountsUpFromTheBottomRow) {
    struct Case {
        int y;
        float value;
    };
    CVerticalStepSwitch* s = makeVertical();
    // Rows are counted up from the bottom edge, 160; each position is 20 rows.
    for (const Case c : {Case{100, 1.0f}, Case{120, 1.0f}, Case{121, 0.5f}, Case{140, 0.5f},
                         Case{141, 0.0f}, Case{160, 0.0f}, Case{80, 1.0f}, Case{170, 0.0f}}) {
        const float value = valueAfterClick(s, CPoint(210, c.y));
        EXPECT_FLOAT_EQ(value, c.value) << c.y;
        EXPECT_FALSE(std::signbit(value)) << c.y;
    }
}

// The press lies 5 pixels in, position 0, and the first move 25 pixels in, position 1. The step at
// x = 95 would give 0.5, but its buttons differ from those of the press, so 0.25 stays.
TEST_F(StepSwitchTest, TheDragFollowsUntilTheButtonsChangeAndTellsOfUndrawnValues) {
    CHorizontalStepSwitch* s = makeHorizontal();
    // Shift pressed during the drag ends it: the last step is never acted on.
    press(s, CPoint(55, 50), os::kButtonLeft,
          {{75, 50, os::kButtonLeft}, {95, 50, os::kButtonLeft | os::kModifierShift},
           {140, 50, os::kButtonLeft | os::kModifierShift}});
    EXPECT_FLOAT_EQ(s->getValue(), 0.25f);
    ASSERT_FALSE(listener.calls.empty());
    EXPECT_FLOAT_EQ(listener.calls.front().value, 0.0f);  // the old value was 1 at start
    EXPECT_FLOAT_EQ(listener.calls.back().value, 0.25f);
    // However many values the drag passes through, the host sees one begin and one end, both with
    // the switch's tag, 2.
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 2}, {false, 2}}));
}

TEST_F(StepSwitchTest, OnlyALeftPressDragsAndCtrlClickResets) {
    CHorizontalStepSwitch* s = makeHorizontal();
    s->setValue(0.75f);
    press(s, CPoint(55, 50), os::kButtonRight);
    EXPECT_FLOAT_EQ(s->getValue(), 0.75f);
    s->setDefaultValue(0.25f);
    press(s, CPoint(55, 50), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(s->getValue(), 0.25f);
    // The count covers both presses so far: the right press told the listener nothing, the reset
    // told it once. The reset also runs outside a begin and end pair.
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_TRUE(editGestures().empty());
    // Moving the value off the default first matters: a reset that still got through would then
    // show as 0.25, and a plain press as 0.
    s->setMouseEnabled(false);
    s->setValue(0.75f);
    press(s, CPoint(55, 50), os::kButtonLeft | os::kModifierControl);
    press(s, CPoint(55, 50), os::kButtonLeft);
    EXPECT_FLOAT_EQ(s->getValue(), 0.75f);
}

// One key press moves by 1 / (positions - 1): 0.25 on the horizontal switch, 0.5 on the vertical
// one. Each switch answers just the two arrows along its own axis.
TEST_F(StepSwitchTest, ArrowKeysMoveOnePositionAndClampAtTheEnds) {
    struct Case {
        bool vertical;
        float from;
        int key;
        float to;
        bool notified;
    };
    for (const Case c :
         {Case{false, 0.5f, kKeyRight, 0.75f, true}, Case{false, 0.5f, kKeyLeft, 0.25f, true},
          Case{false, 0.5f, kKeyUp, 0.5f, false}, Case{false, 1.0f, kKeyRight, 1.0f, false},
          Case{false, 0.0f, kKeyLeft, 0.0f, false}, Case{true, 0.5f, kKeyUp, 1.0f, true},
          Case{true, 0.5f, kKeyDown, 0.0f, true}, Case{true, 0.5f, kKeyRight, 0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.from << " key " << c.key);
        CHorizontalStepSwitch* s = c.vertical ? makeVertical() : makeHorizontal();
        s->setValue(c.from);
        // Clearing the dirty flag makes the current value count as the drawn one. The listener is
        // told when the value after the key differs from that, so the clamped cases would not be a
        // sound test without this line.
        s->setDirty(false);
        listener.calls.clear();
        s->onKey(c.key, {});
        EXPECT_FLOAT_EQ(s->getValue(), c.to);
        EXPECT_EQ(listener.calls.size(), c.notified ? 1u : 0u);
    }
    // At the last position the listener still hears of a value not yet drawn.
    CHorizontalStepSwitch* s = makeHorizontal();
    // Here 0.75 counts as drawn and 1 does not. The key cannot move the value past 1, yet 1 still
    // differs from 0.75, hence one call.
    s->setValue(0.75f);
    s->setDirty(false);
    s->setValue(1.0f);
    listener.calls.clear();
    s->onKey(kKeyRight, {});
    EXPECT_EQ(listener.calls.size(), 1u);
}

// The frame index is the value times 4, cut to a whole number: 0.74 gives 2.96 and so frame 2, not
// 3. Values outside 0 to 1 end at the first or last frame.
TEST_F(StepSwitchTest, DrawsTheTruncatedPositionsFrame) {
    BitmapRef alt = stripBitmap(100, 20, 5, kAltStrip);
    CHorizontalStepSwitch* s = makeHorizontal(across.get(), alt.get());
    struct Case {
        float value;
        uint32_t frame;
    };
    for (const Case c : {Case{0.0f, 0}, Case{0.24f, 0}, Case{0.25f, 1}, Case{0.74f, 2},
                         Case{1.0f, 4}, Case{3.0f, 4}, Case{-1.0f, 0}}) {
        s->setValue(c.value);
        s->draw(context());
        EXPECT_EQ(framePixel(50, 40), kStrip + c.frame) << c.value;
        // Right and bottom edges are exclusive, so (149, 59) is the far corner pixel; both corners
        // matching shows the frame covers the control.
        EXPECT_EQ(framePixel(149, 59), kStrip + c.frame) << c.value;
    }
    s->highlightOn();
    s->draw(context());
    // The value is still -1 from the last case, so the alternate strip shows its frame 0.
    EXPECT_EQ(framePixel(50, 40), kAltStrip + 0);
}

TEST_F(StepSwitchTest, WithoutAStripItDrawsNothingAndIgnoresPresses) {
    auto* s = add(new CHorizontalStepSwitch(CRect(50, 40, 150, 60), &listener, 2,
                                            {.frameHeight = 20, .positionCount = 5}));
    const std::vector<uint32_t> before = frame->pixels();
    s->draw(context());
    EXPECT_EQ(frame->pixels(), before);
    // Drawing without a strip still clears the dirty flag, though no pixel changes.
    EXPECT_FALSE(s->isDirty());
    press(s, CPoint(120, 50), os::kButtonLeft);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(editGestures().empty());
}

// With one position, positions - 1 is 0 and there is no step to divide into. Presses and keys must
// leave the value as it is, while drawing still shows frame 0.
TEST_F(StepSwitchTest, FewerThanTwoPositionsLeaveTheValueAlone) {
    auto* s = add(new CHorizontalStepSwitch(
        CRect(50, 40, 150, 60), &listener, 2,
        {.frameHeight = 20, .positionCount = 1, .frameStrip = across.get()}));
    s->setValue(0.0f);
    press(s, CPoint(120, 50), os::kButtonLeft);
    s->onKey(kKeyRight, {});
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
    s->draw(context());
    EXPECT_EQ(framePixel(50, 40), kStrip + 0);
}

}  // namespace
}  // namespace controls_test
