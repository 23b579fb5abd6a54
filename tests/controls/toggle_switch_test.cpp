/*
 * Clicks, keys and draws are run against a two-state switch whose bitmap holds its two pictures
 * one above the other. The fixture gives each half its own colour, so a single pixel tells which
 * state is on screen. Style bits turn round which half a value shows and which value an arrow key
 * sets, but not what a click does. Since the listener belongs to the fixture and outlives each
 * switch made in a loop, its calls are cleared before each case is counted.
 */
#include <gtest/gtest.h>

#include "control_harness.h"
#include "controls/toggle_switch.h"
#include "strip_bitmap.h"

namespace controls_test {
namespace {

constexpr uint32_t kHalves = 0x500000;
constexpr uint32_t kAltHalves = 0x600000;
// The bitmap is a strip of two frames of 30 rows: frame 0 is the upper half, frame 1 the lower.
constexpr uint32_t kUpper = kHalves + 0;
constexpr uint32_t kLower = kHalves + 1;

// A 20 x 30 switch at (10, 10) over a 20 x 60 bitmap: the upper half, then the lower.
class ToggleSwitchTest : public ControlTest {
protected:
    CToggleSwitch* makeSwitch(uint32_t style = 0, CBitmap* alt = nullptr) {
        return add(new CToggleSwitch(
            CRect(10, 10, 30, 40), &listener, 1,
            {.background = halves.get(), .altBackground = alt, .styleFlags = style}));
    }
    // Draws first, so callers need not. The opposite corner must match the first, which rules out
    // a picture straddling the two halves, and the draw must leave the switch clean. A colour from
    // neither half also returns false.
    bool drawsUpper(CToggleSwitch* s) {
        s->draw(context());
        const uint32_t top = framePixel(10, 10);
        EXPECT_EQ(framePixel(29, 39), top);
        EXPECT_FALSE(s->isDirty());
        return top == kUpper;
    }
    BitmapRef halves = stripBitmap(20, 30, 2, kHalves);
};

// The two polarities treat fractions differently. At 0.5 the normal switch shows the lower half
// because the value is not exactly 0; the reversed one also shows the lower half because 0.5 cuts
// to 0. Bits 0x10 and 0x40 each reverse the switch, 0x20 does not.
TEST_F(ToggleSwitchTest, TheHalfShownDependsOnPolarity) {
    struct Case {
        uint32_t style;
        float value;
        bool upper;
    };
    // Normal: the upper half is exactly 0. Reversed: the upper half is a value whose
    // integer part is not 0.
    for (const Case c : {Case{0, 0.0f, true}, Case{0, 1.0f, false}, Case{0, 0.5f, false},
                         Case{0, -0.0f, true}, Case{0x10, 1.0f, true}, Case{0x10, 0.0f, false},
                         Case{0x10, 0.5f, false}, Case{0x40, 1.0f, true}, Case{0x40, 2.5f, true},
                         Case{0x40, -1.0f, true}, Case{0x20, 1.0f, false}}) {
        CToggleSwitch* s = makeSwitch(c.style);
        s->setValue(c.value);
        EXPECT_EQ(drawsUpper(s), c.upper) << c.style << " " << c.value;
    }
    BitmapRef alt = stripBitmap(20, 30, 2, kAltHalves);
    CToggleSwitch* s = makeSwitch(0, alt.get());
    s->highlightOn();
    s->draw(context());
    EXPECT_EQ(framePixel(10, 10), kAltHalves + 0);
}

// The value is cut to a whole number, and 0 becomes 1 while anything else here becomes 0: 0.5 cuts
// to 0 and goes to 1, 1.5 cuts to 1 and goes to 0.
TEST_F(ToggleSwitchTest, AClickFlipsByTheTruncatedValueOncePerPress) {
    struct Case {
        uint32_t style;
        float before;
        float after;
    };
    for (const Case c : {Case{0, 0.0f, 1.0f}, Case{0, 1.0f, 0.0f}, Case{0, 0.5f, 1.0f},
                         Case{0x10, 0.0f, 1.0f}, Case{0x10, 1.0f, 0.0f}, Case{0, 1.5f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.before);
        CToggleSwitch* s = makeSwitch(c.style);
        s->setValue(c.before);
        listener.calls.clear();
        // Held over several idle steps, and moved: still one flip.
        press(s, CPoint(15, 15), os::kButtonLeft,
              {{20, 20, os::kButtonLeft}, {25, 35, os::kButtonLeft}, {5, 5, os::kButtonLeft}});
        // The last step, (5, 5), lies outside the switch, so leaving it with the button held does
        // not take the flip back.
        EXPECT_FLOAT_EQ(s->getValue(), c.after);
        ASSERT_EQ(listener.calls.size(), 1u);
        EXPECT_TRUE(listener.calls[0].withContext);
        // Drawn at once, before the listener heard of it.
        EXPECT_FALSE(s->isDirty());
        // No draw is called in this test, so the pixel comes from the click itself. The expected
        // half is asked of the switch because style 0x10 shows the other half for the same value.
        EXPECT_EQ(framePixel(10, 10), s->showsUpperHalf() ? kUpper : kLower);
    }
    // Nothing clears the gestures between cases, so this holds for all of them: a flip is reported
    // to the listener without a begin or end of an edit.
    EXPECT_TRUE(editGestures().empty());
}

// The clicks go through the headless window instead of the press helper, so each one takes the
// path of real window events. Starting at 0, odd clicks leave 1 and even clicks 0.
TEST_F(ToggleSwitchTest, EveryClickFlipsItHoweverShort) {
    openFrame(true);
    CToggleSwitch* s = makeSwitch();
    for (int click = 1; click <= 10; ++click) {
        // Over before it is handled: the release waits among the window's events.
        os::headless::click(os::headless::lastWindow(), {15, 15}, os::kButtonLeft);
        EXPECT_FLOAT_EQ(s->getValue(), click % 2 == 1 ? 1.0f : 0.0f) << click;
        // A drag left active here would take the next click's events, so it must be over when the
        // click returns.
        EXPECT_FALSE(frame->isMouseDragActive());
    }
    EXPECT_EQ(listener.calls.size(), 10u);
}

TEST_F(ToggleSwitchTest, OnlyALeftPressOnAnEnabledSwitchFlipsAndCtrlClickResets) {
    CToggleSwitch* s = makeSwitch();
    press(s, CPoint(15, 15), os::kButtonRight);
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
    s->setDefaultValue(1.0f);
    press(s, CPoint(15, 15), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(s->getValue(), 1.0f);
    // One call for two presses: the right press was silent and the reset spoke once.
    EXPECT_EQ(listener.calls.size(), 1u);
    s->setMouseEnabled(false);
    press(s, CPoint(15, 15), os::kButtonLeft);
    EXPECT_FLOAT_EQ(s->getValue(), 1.0f);
}

// Left and down set one end, up and right the other: 0 and 1 normally, 1 and 0 when reversed. The
// keys set a value and do not flip, so repeating one leaves the value where it is.
TEST_F(ToggleSwitchTest, ArrowKeysSetByPolarityAndTellOnlyOfUndrawnValues) {
    struct Case {
        uint32_t style;
        int key;
        float value;
    };
    for (const Case c : {Case{0, kKeyLeft, 0.0f}, Case{0, kKeyDown, 0.0f}, Case{0, kKeyUp, 1.0f},
                         Case{0, kKeyRight, 1.0f}, Case{0x40, kKeyLeft, 1.0f},
                         Case{0x40, kKeyDown, 1.0f}, Case{0x10, kKeyUp, 0.0f},
                         Case{0x10, kKeyRight, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.style << " key " << c.key);
        // The input-off bits do not stop the switch's keys.
        CToggleSwitch* s = makeSwitch(c.style | 0xC000);
        // Starting at 0.5 makes either end a change, so the first key press has something to
        // report in each case.
        s->setValue(0.5f);
        s->setDirty(false);
        listener.calls.clear();
        s->onKey(c.key, {});
        EXPECT_FLOAT_EQ(s->getValue(), c.value);
        ASSERT_EQ(listener.calls.size(), 1u);
        EXPECT_FALSE(listener.calls[0].withContext);
        // Again: the value is not the one drawn, so the listener hears again.
        s->onKey(c.key, {});
        EXPECT_EQ(listener.calls.size(), 2u);
        // From here the value counts as drawn, and the same key, which changes nothing, stays
        // silent.
        s->setDirty(false);
        s->onKey(c.key, {});
        EXPECT_EQ(listener.calls.size(), 2u);
    }
    CToggleSwitch* s = makeSwitch();
    // Code 20 leaves a new switch at 0.
    s->onKey(20, {});
    EXPECT_FLOAT_EQ(s->getValue(), 0.0f);
}

}  // namespace
}  // namespace controls_test
