/*
 * Exercises CRotaryKnob by asking it for values at given points, pressing and dragging it, sending
 * it arrow keys and drawing it. The pointer's bearing around the knob's centre becomes a value
 * between the two stop angles, and that value in turn selects a frame of the strip. Where a test
 * counts listener calls, it matters whether the previous value has been drawn, so the tests set
 * listener.redraws or clear the dirty state first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "control_harness.h"
#include "controls/rotary_knob.h"
#include "strip_bitmap.h"

namespace controls_test {
namespace {

// A frame's colour is the base plus its index, so one pixel tells which strip and which frame was
// drawn. The bases are far enough apart for 64 frames never to overlap.
constexpr uint32_t kStrip = 0x100000;
constexpr uint32_t kAltStrip = 0x200000;

// A knob of 40 x 40 at (100, 100), centre (120, 120), turning through the top from
// bearing 225 to 135, on a strip of 64 frames.
class RotaryKnobTest : public ControlTest {
protected:
    // Makes a new knob on each call, so cases in a loop do not inherit a value from one another.
    CRotaryKnob* makeKnob(int start = 225, int end = 135, float keySteps = 10.0f,
                          CBitmap* alt = nullptr) {
        return add(new CRotaryKnob(CRect(100, 100, 140, 140), &listener, 3,
                                   {.frameCount = 64,
                                    .frameHeight = 40,
                                    .frameStrip = strip.get(),
                                    .altFrameStrip = alt,
                                    .startAngle = start,
                                    .endAngle = end,
                                    .keySteps = keySteps}));
    }
    BitmapRef strip = stripBitmap(40, 40, 64, kStrip);
};

TEST_F(RotaryKnobTest, AnglesAreNormalisedToRiseClockwise) {
    struct Case {
        int start, end, storedStart, storedEnd;
    };
    // The stored end is never below the stored start, and a full turn is added or taken off to get
    // there: 225 to 135 becomes -135 to 135, and 180 to -90 becomes 180 to 270. Equal angles stay
    // equal and leave no range.
    for (const Case c : {Case{225, 135, -135, 135}, Case{45, 315, 45, 315},
                         Case{180, -90, 180, 270}, Case{270, 90, -90, 90}, Case{90, 90, 90, 90}}) {
        CRotaryKnob* knob = makeKnob(c.start, c.end);
        EXPECT_EQ(knob->getStartAngle(), c.storedStart) << c.start << " " << c.end;
        EXPECT_EQ(knob->getEndAngle(), c.storedEnd) << c.start << " " << c.end;
    }
}

TEST_F(RotaryKnobTest, ThePointersBearingGivesTheValue) {
    struct Case {
        const char* where;
        CPoint point;
        float value;
    };
    CRotaryKnob* knob = makeKnob();
    // The value is (bearing + 135) / 270, with bearings clockwise from the top: left is -90 and
    // gives 45 / 270, right is 90 and gives 225 / 270. The dead zone at the bottom is split
    // straight down, one side going to 0 and the other, including exactly down, to 1. The centre
    // has no bearing and gives 0.
    for (const Case c : {Case{"up", CPoint(120, 60), 0.5f}, Case{"left", CPoint(70, 120), 1 / 6.0f},
                         Case{"right", CPoint(170, 120), 5 / 6.0f},
                         Case{"just left of down", CPoint(119, 170), 0.0f},
                         Case{"down", CPoint(120, 170), 1.0f}, Case{"centre", CPoint(120, 120), 0.0f},
                         Case{"up-right", CPoint(150, 90), 2 / 3.0f}}) {
        EXPECT_NEAR(knob->valueAt(c.point), c.value, 1e-6f) << c.where;
    }
    // Without a range there is nothing to turn through.
    EXPECT_EQ(makeKnob(90, 90)->valueAt(CPoint(120, 60)), 0.0f);
}

TEST_F(RotaryKnobTest, APressJumpsToThePointerAndTheDragFollowsIt) {
    CRotaryKnob* knob = makeKnob();
    listener.redraws = true;
    press(knob, CPoint(120, 60), os::kButtonLeft,
          {{170, 120, os::kButtonLeft}, {170, 120, os::kButtonLeft}, {70, 120, os::kButtonLeft}});
    // Three calls for four positions, because the pointer stays at (170, 120) for one of the
    // moves.
    ASSERT_EQ(listener.calls.size(), 3u);
    EXPECT_FLOAT_EQ(listener.calls[0].value, 0.5f);
    EXPECT_FLOAT_EQ(listener.calls[1].value, 5 / 6.0f);
    EXPECT_FLOAT_EQ(listener.calls[2].value, 1 / 6.0f);
    EXPECT_TRUE(listener.calls[0].withContext);
    // The whole drag is one edit, however many values it passes through.
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 3}, {false, 3}}));
}

TEST_F(RotaryKnobTest, TheListenerHearsOnlyOfValuesNotYetDrawn) {
    CRotaryKnob* knob = makeKnob();
    listener.redraws = true;
    // Both points lie straight above the centre, so the distance changes but the bearing does not.
    press(knob, CPoint(120, 60), os::kButtonLeft, {{120, 70, os::kButtonLeft}});
    // The second position gives the value already drawn: no second call.
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.5f);
}

TEST_F(RotaryKnobTest, ARightClickSendsBeginAndEndEditAndChangesNothing) {
    CRotaryKnob* knob = makeKnob();
    knob->setValue(0.25f);
    // A left press at this point would set 0.5. The right button leaves 0.25 but still opens and
    // closes an edit.
    press(knob, CPoint(120, 60), os::kButtonRight);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.25f);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 3}, {false, 3}}));
}

TEST_F(RotaryKnobTest, CtrlClickReturnsToTheDefaultWithoutAnEdit) {
    CRotaryKnob* knob = makeKnob();
    knob->setDefaultValue(0.3f);
    knob->setValue(0.9f);
    // Even with the mouse disabled: the knob does not test it.
    knob->setMouseEnabled(false);
    // The pointer is where a plain press gives 0.5, so the 0.3 can only be the default.
    press(knob, CPoint(120, 60), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(knob->getValue(), 0.3f);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_TRUE(editGestures().empty());
}

TEST_F(RotaryKnobTest, DrawsTheFrameOfTheValueFromTheStrip) {
    BitmapRef alt = stripBitmap(40, 40, 64, kAltStrip);
    CRotaryKnob* knob = makeKnob(225, 135, 10.0f, alt.get());
    struct Case {
        float value;
        uint32_t frame;
    };
    // The frames agree with value * 64, cut to a whole number and held to 0 to 63: 0.5 gives 32,
    // and 1.0 would give 64 but stays on the last frame. Values outside 0 to 1 show the nearest
    // end.
    for (const Case c : {Case{0.0f, 0}, Case{0.5f, 32}, Case{0.999f, 63}, Case{1.0f, 63},
                         Case{1.5f, 63}, Case{-0.5f, 0}}) {
        knob->setValue(c.value);
        knob->draw(context());
        // Opposite corners are checked, so a frame drawn at the wrong place or from a neighbouring
        // row of the strip is noticed.
        EXPECT_EQ(framePixel(100, 100), kStrip + c.frame) << c.value;
        EXPECT_EQ(framePixel(139, 139), kStrip + c.frame) << c.value;
        EXPECT_FALSE(knob->isDirty());
    }
    knob->highlightOn();
    knob->draw(context());
    // The knob still holds -0.5 from the loop, hence frame 0 of the alternate strip.
    EXPECT_EQ(framePixel(100, 100), kAltStrip + 0);
}

TEST_F(RotaryKnobTest, AFrameBeyondTheStripsReachDrawsNothing) {
    openFrame();
    // A copy of the opened frame before any knob is drawn, for comparison after each draw.
    const std::vector<uint32_t> before = frame->pixels();
    // At value 1 the last frame of INT32_MAX starts about 2^61 rows away for a height of 1 << 30,
    // far beyond what 32 bits hold. If that product wrapped round it could land inside the strip's
    // 2560 rows and draw something.
    for (const int frameHeight : {INT32_MAX, INT32_MIN, 1 << 30}) {
        auto* knob = add(new CRotaryKnob(CRect(100, 100, 140, 140), &listener, 3,
                                         {.frameCount = INT32_MAX,
                                          .frameHeight = frameHeight,
                                          .frameStrip = strip.get(),
                                          .startAngle = 225,
                                          .endAngle = 135,
                                          .bitmapOffset = CPoint(0, 7),
                                          .keySteps = 10.0f}));
        knob->setValue(1.0f);
        knob->draw(context());
        EXPECT_EQ(frame->pixels(), before) << frameHeight;
    }
}

TEST_F(RotaryKnobTest, ArrowKeysStepOnceUpAndDownAndTwiceSideways) {
    struct Case {
        float from;
        int key;
        float to;
        bool notified;
    };
    // One step is 1 / keySteps, or 0.1, so up from 0.5 gives 0.6 and right gives 0.7. Results stop
    // at 0 and 1: 0.95 plus 0.2 gives 1, and a key that leaves the value where it was sends no
    // call.
    for (const Case c : {Case{0.5f, kKeyRight, 0.7f, true}, Case{0.5f, kKeyUp, 0.6f, true},
                         Case{0.5f, kKeyLeft, 0.3f, true}, Case{0.5f, kKeyDown, 0.4f, true},
                         Case{0.95f, kKeyRight, 1.0f, true}, Case{1.0f, kKeyUp, 1.0f, false},
                         Case{0.05f, kKeyLeft, 0.0f, true}, Case{0.5f, 20, 0.5f, false}}) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << c.key);
        CRotaryKnob* knob = makeKnob();
        knob->setValue(c.from);
        // Makes the starting value count as drawn, so that only a change made by the key can lead
        // to a call.
        knob->setDirty(false);
        listener.calls.clear();
        knob->onKey(c.key, {});
        EXPECT_FLOAT_EQ(knob->getValue(), c.to);
        EXPECT_EQ(listener.calls.size(), c.notified ? 1u : 0u);
        // The guard keeps the cases without a call from indexing an empty list.
        if (c.notified) {
            EXPECT_FALSE(listener.calls[0].withContext);
        }
    }
}

}  // namespace
}  // namespace controls_test
