/*
 * Checks how the faders draw, take the mouse, wheel and arrow keys, and report changes, with
 * everything run on a headless frame. Each test builds a fader through the fixture, presets its
 * value, and then sends input through press(), the window, onWheel() or onKey(). The outcome is
 * read from frame pixels, the fader's value, the listener's recorded calls and the recorded edit
 * gestures. Those two records are shared by the whole fixture, so tests that run several cases
 * clear them after the preset and before the input they measure.
 */
#include <gtest/gtest.h>

#include <limits>

#include "control_harness.h"
#include "controls/fader.h"

namespace controls_test {
namespace {

// The four colours differ from each other and from 0, the pixel expected where no background is
// given, so one pixel tells which bitmap was drawn there.
constexpr uint32_t kTrack = 0x203040;
constexpr uint32_t kHandle = 0x30C050;
constexpr uint32_t kAltTrack = 0x402020;
constexpr uint32_t kAltHandle = 0xE0E020;
constexpr int kStart = 57;  // the "Warp" fader of the layout: rectangle top 52
// The travel of the handle's top edge, not the control's height: the edge runs from local y 5 to
// 149, and the 21-pixel handle then ends at 170 of 173.
constexpr int kTrackLength = 144;

// A fader as the layout builds it: 16 x 173 at (111, 52), track from y 57 to 201,
// handle 16 x 21 drawn one pixel in, value 1 at the top.
class FaderTest : public ControlTest {
protected:
    // The defaults give the plain layout fader. Only the tests for other style bits, key steps,
    // tags or alternate bitmaps pass arguments.
    CVerticalFader* makeFader(uint32_t styleFlags = 0x40, float keySteps = 100.0f, long tag = 0,
                              CBitmap* altTrack = nullptr, CBitmap* altHandle = nullptr) {
        return add(new CVerticalFader(CRect(111, 52, 127, 225), &listener, tag,
                                      {.startPosition = kStart,
                                       .endPosition = kStart + kTrackLength,
                                       .look = {.background = track.get(),
                                                .altBackground = altTrack,
                                                .handleBitmap = handle.get(),
                                                .altHandleBitmap = altHandle,
                                                .drawOrigin = CPoint(1, 0),
                                                .styleFlags = styleFlags,
                                                .keySteps = keySteps}}));
    }
    // The same track turned along x: local offset 5, length 144, and the handle drawn one pixel
    // down instead of one pixel in. A null background is allowed.
    CHorizontalFader* makeHorizontalFader(uint32_t styleFlags, CBitmap* background) {
        return add(new CHorizontalFader(CRect(10, 10, 183, 26), &listener, 0,
                                        {.startPosition = 15,
                                         .endPosition = 15 + kTrackLength,
                                         .look = {.background = background,
                                                  .handleBitmap = sideHandle.get(),
                                                  .drawOrigin = CPoint(0, 1),
                                                  .styleFlags = styleFlags,
                                                  .keySteps = 100.0f}}));
    }
    // The press point whose handle centre maps to value v (drag style 0x40).
    static int pressYFor(float v) { return kStart + 9 + int((1.0f - v) * kTrackLength); }

    BitmapRef track = solidBitmap(16, 173, kTrack);
    BitmapRef handle = solidBitmap(16, 21, kHandle);
    BitmapRef sideHandle = solidBitmap(21, 16, kHandle);
};

// The handle's top is 5 + 144 x (1 - value): 0.5 gives 5 + 72 = 77, and the 21-pixel handle ends
// before 98.
TEST_F(FaderTest, DrawsTheHandleAtTheValueOverTheTrack) {
    struct Case {
        float value;
        int top;
        int bottom;  // exclusive
    };
    // Values beyond the range stop the handle at the nearer end; one that is no
    // number draws it where 0 is.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case c : {Case{1.0f, 5, 26}, Case{0.5f, 77, 98}, Case{0.0f, 149, 170},
                         Case{1.25f, 5, 26}, Case{-0.25f, 149, 170}, Case{-1.0f, 149, 170},
                         Case{inf, 5, 26}, Case{-inf, 149, 170}, Case{nan, 149, 170},
                         Case{-nan, 149, 170}}) {
        SCOPED_TRACE(c.value);
        CVerticalFader* fader = makeFader();
        fader->setValue(c.value);
        fader->draw(context());
        for (int y = 0; y < 173; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The draw origin (1, 0) shifts the 16-pixel-wide handle right by one, so column 0
                // still shows the track and the handle's last column falls outside the control.
                const bool inHandle = y >= c.top && y < c.bottom && x >= 1;
                // ASSERT rather than EXPECT stops at the first wrong pixel; a misplaced handle
                // would otherwise report hundreds of them.
                ASSERT_EQ(framePixel(111 + x, 52 + y), inHandle ? kHandle : kTrack)
                    << "local " << x << "," << y;
            }
        }
        // The handle position is in frame coordinates, so the control's top of 52 is added: value
        // 1 gives 57, the track's start.
        EXPECT_EQ(fader->getHandlePosition(), 52 + c.top);
        EXPECT_FALSE(fader->isDirty());
    }
}

// Value 1 puts the handle at local y 5, so the pixel at (112, 57) belongs to the handle and the
// corner (111, 52) to the track. The second draw shows that switching the highlight off brings
// both normal bitmaps back.
TEST_F(FaderTest, DrawsTheAlternateBitmapsWhileHighlighted) {
    BitmapRef altTrack = solidBitmap(16, 173, kAltTrack);
    BitmapRef altHandle = solidBitmap(16, 21, kAltHandle);
    CVerticalFader* fader = makeFader(0x40, 100.0f, 0, altTrack.get(), altHandle.get());
    fader->setValue(1.0f);
    fader->highlightOn();
    fader->draw(context());
    EXPECT_EQ(framePixel(111, 52), kAltTrack);
    EXPECT_EQ(framePixel(112, 52 + 5), kAltHandle);
    fader->highlightOff();
    fader->draw(context());
    EXPECT_EQ(framePixel(111, 52), kTrack);
    EXPECT_EQ(framePixel(112, 52 + 5), kHandle);
}

TEST_F(FaderTest, HorizontalFaderDrawsAlongXAndOnBlackWithoutBackground) {
    // 0x08: value 0 at the start, so value 0.25 puts the handle a quarter along.
    CHorizontalFader* fader = makeHorizontalFader(0x08 | 0x40, nullptr);
    fader->setValue(0.25f);
    fader->draw(context());
    const int left = 5 + 36;  // start offset + 144 x 0.25
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 173; ++x) {
            // Here the one-pixel draw origin lies across the axis, so row 0 stays background. The
            // handle covers local x 41 up to but not including 62.
            const bool inHandle = x >= left && x < left + 21 && y >= 1;
            ASSERT_EQ(framePixel(10 + x, 10 + y), inHandle ? kHandle : 0u) << x << "," << y;
        }
    }
    EXPECT_EQ(fader->getHandlePosition(), 10 + left);
}

// A press 9 pixels past the track's start means value 1, and each further pixel takes off 1/144.
// For example y 138 is 72 pixels further on and gives 0.5. The last two presses, at y 27 and 250,
// lie beyond the track's ends and stop at 1 and 0.
TEST_F(FaderTest, PressCentresTheHandleOnThePointerAndClamps) {
    struct Case {
        int y;
        float value;
    };
    const Case cases[] = {{kStart + 9, 1.0f},
                          {kStart + 9 + kTrackLength, 0.0f},
                          {kStart + 9 + kTrackLength / 2, 0.5f},
                          {kStart - 30, 1.0f},
                          {kStart + 9 + kTrackLength + 40, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        CVerticalFader* fader = makeFader();
        // 0.3 is none of the expected results, so every press has to change the value and reach
        // the listener.
        fader->setValue(0.3f);
        fader->setDirty(false);
        listener.calls.clear();
        editGestures().clear();
        // The callback runs while the button is still held, the one moment at which the frame's
        // drag flag can be seen set; after press() returns it must be clear again.
        bool dragFlagSeen = false;
        press(fader, CPoint(118, c.y), os::kButtonLeft, {},
              [&] { dragFlagSeen = frame->isMouseDragActive(); });
        EXPECT_FLOAT_EQ(fader->getValue(), c.value);
        ASSERT_FALSE(listener.calls.empty());
        EXPECT_TRUE(listener.calls.back().withContext);
        EXPECT_TRUE(dragFlagSeen);
        EXPECT_FALSE(frame->isMouseDragActive());
        EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 0}, {false, 0}}));
    }
}

TEST_F(FaderTest, FollowsThePointerDuringTheDrag) {
    CVerticalFader* fader = makeFader();
    listener.redraws = true;
    std::vector<float> values;
    press(fader, CPoint(118, pressYFor(0.5f)), os::kButtonLeft,
          {{118, pressYFor(0.75f), os::kButtonLeft}, {118, pressYFor(0.25f), os::kButtonLeft}},
          [&] { values.push_back(fader->getValue()); });
    // Exact comparison works here because the pointer offsets 72, 36 and 108 over 144 are
    // fractions a float holds exactly.
    EXPECT_EQ(values, (std::vector<float>{0.5f, 0.75f, 0.25f}));
    ASSERT_EQ(listener.calls.size(), 3u) << "one notification per change";
    EXPECT_FLOAT_EQ(listener.calls[1].value, 0.75f);
}

// With Shift held, pointer travel counts a tenth, measured from the value at which Shift went
// down. The value falls from 0.5 to 0.4306 after 10 pixels, then only to 0.4167 for the next 20,
// and lands on 0.2917 once Shift is released.
TEST_F(FaderTest, ShiftSlowsTheDragAndReleasingItJumpsBackUnderThePointer) {
    const int left = os::kButtonLeft;
    const int shift = os::kButtonLeft | os::kModifierShift;
    const int y0 = pressYFor(0.5f);
    CVerticalFader* fader = makeFader();
    std::vector<float> values;
    // The second move repeats the same point with only Shift added, which separates the effect of
    // the modifier from that of motion. The callback runs once for the press and once per move,
    // even when the value stays, hence five values.
    press(fader, CPoint(118, y0), left,
          {{118, y0 + 10, left}, {118, y0 + 10, shift}, {118, y0 + 30, shift}, {118, y0 + 30, left}},
          [&] { values.push_back(fader->getValue()); });
    const float afterTen = 0.5f - 10.0f / kTrackLength;
    const float underPointer = 0.5f - 30.0f / kTrackLength;
    ASSERT_EQ(values.size(), 5u);
    EXPECT_FLOAT_EQ(values[0], 0.5f);
    EXPECT_FLOAT_EQ(values[1], afterTen);
    EXPECT_FLOAT_EQ(values[2], afterTen) << "pressing Shift keeps the value";
    EXPECT_FLOAT_EQ(values[3], afterTen + (underPointer - afterTen) / 10.0f);
    EXPECT_FLOAT_EQ(values[4], underPointer);
}

// The click goes through the window's own event path instead of press(). The value must still
// arrive at the pointer and be reported once, between one edit start and one edit end.
TEST_F(FaderTest, AClickOverBeforeItIsHandledStillMovesTheHandleWithinAnEdit) {
    openFrame(true);
    CVerticalFader* fader = makeFader();
    // The release waits among the window's events when the press is handled.
    os::headless::click(os::headless::lastWindow(), {119, pressYFor(0.25f)}, os::kButtonLeft);
    EXPECT_FLOAT_EQ(fader->getValue(), 0.25f);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_FLOAT_EQ(listener.calls[0].value, 0.25f);
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 0}, {false, 0}}));
}

TEST_F(FaderTest, CtrlClickReturnsToTheDefault) {
    struct Case {
        long tag;
        float value;
        float expected;
        size_t notifications;
    };
    // The second case already sits at the default, so there is nothing to report. In the third,
    // the tag -1 keeps Ctrl-click from changing the value at all.
    const Case cases[] = {{0, 0.7f, 0.2f, 1}, {0, 0.2f, 0.2f, 0}, {-1, 0.7f, 0.7f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        CVerticalFader* fader = makeFader(0x40, 100.0f, c.tag);
        fader->setDefaultValue(0.2f);
        fader->setValue(c.value);
        listener.calls.clear();
        editGestures().clear();
        // The press lies near 0.9, far from the default, so a Ctrl-click mistaken for an ordinary
        // press would show in the value.
        press(fader, CPoint(118, pressYFor(0.9f)), os::kButtonLeft | os::kModifierControl);
        EXPECT_FLOAT_EQ(fader->getValue(), c.expected);
        EXPECT_EQ(listener.calls.size(), c.notifications);
        EXPECT_TRUE(editGestures().empty());
    }
}

// Shift takes precedence over the Ctrl reset. The result, 0.2 + 0.3 / 10 = 0.23, differs both from
// the default of 0.2 and from the 0.5 under the pointer, and unlike the reset it is wrapped in an
// edit.
TEST_F(FaderTest, CtrlShiftClickIsAFineDrag) {
    CVerticalFader* fader = makeFader();
    fader->setDefaultValue(0.2f);
    fader->setValue(0.2f);
    press(fader, CPoint(118, pressYFor(0.5f)),
          os::kButtonLeft | os::kModifierShift | os::kModifierControl);
    EXPECT_FLOAT_EQ(fader->getValue(), 0.2f + (0.5f - 0.2f) / 10.0f);
    EXPECT_EQ(editGestures().size(), 2u);
}

TEST_F(FaderTest, WithoutCentreOnClickOnlyThePressedHandleDragsAndKeepsItsGrip) {
    CVerticalFader* fader = makeFader();
    fader->setCentreOnClick(false);
    fader->setValue(0.5f);
    fader->draw(context());  // handle at frame y 129..150
    // y 60 is on the track but above the handle, so the press is ignored and opens no edit.
    press(fader, CPoint(118, 60), os::kButtonLeft);
    EXPECT_FLOAT_EQ(fader->getValue(), 0.5f);
    EXPECT_TRUE(editGestures().empty());
    // Grabbed 3 pixels into the handle and moved 36 pixels down.
    press(fader, CPoint(118, 132), os::kButtonLeft, {{118, 168, os::kButtonLeft}});
    // 36 of 144 pixels is a quarter of the track, so 0.5 drops to 0.25. Had the press centred the
    // handle, the pointer at 168 would mean about 0.29 instead.
    EXPECT_FLOAT_EQ(fader->getValue(), 0.25f);
}

// Start and end coincide, so there is no length to divide a pointer offset by; the value has to
// survive the press unchanged and unreported.
TEST_F(FaderTest, WithoutTrackLengthAPressChangesNothing) {
    CVerticalFader* fader =
        add(new CVerticalFader(CRect(0, 0, 16, 40), &listener, 0,
                               {.startPosition = 10,
                                .endPosition = 10,
                                .look = {.styleFlags = 0x40, .keySteps = 100.0f}}));
    fader->setValue(0.4f);
    press(fader, CPoint(5, 12), os::kButtonLeft);
    EXPECT_FLOAT_EQ(fader->getValue(), 0.4f);
    EXPECT_TRUE(listener.calls.empty());
    // With no handle bitmap to take a size from, the handle counts as one pixel each way.
    EXPECT_EQ(fader->getHandleWidth(), 1);
    EXPECT_EQ(fader->getHandleHeight(), 1);
}

TEST_F(FaderTest, WheelStepsByTheIncrementAndATenthWithShift) {
    struct Case {
        float start;
        float distance;
        int buttons;
        float expected;
    };
    // One wheel unit is worth 0.1 and the distance multiplies it, so -2 takes off 0.2. Shift cuts
    // the step to 0.01, and 0.95 + 0.1 stops at 1.
    const Case cases[] = {{0.5f, 1.0f, 0, 0.6f},
                          {0.5f, 1.0f, os::kModifierShift, 0.51f},
                          {0.5f, -2.0f, 0, 0.3f},
                          {0.95f, 1.0f, 0, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        CVerticalFader* fader = makeFader();
        fader->setValue(c.start);
        fader->setDirty(false);
        listener.calls.clear();
        // onWheel() takes no modifiers, so Shift is supplied through the headless button state.
        // The last case leaves that state at 0 for the disabled fader below.
        os::headless::state().buttons = c.buttons;
        EXPECT_TRUE(fader->onWheel(context(), CPoint(118, 100), c.distance));
        EXPECT_NEAR(fader->getValue(), c.expected, 1e-6);
        ASSERT_EQ(listener.calls.size(), 1u);
        EXPECT_TRUE(listener.calls[0].withContext);
    }
    CVerticalFader* disabled = makeFader();
    disabled->setMouseEnabled(false);
    disabled->setValue(0.5f);
    EXPECT_FALSE(disabled->onWheel(context(), CPoint(118, 100), 1.0f));
    EXPECT_FLOAT_EQ(disabled->getValue(), 0.5f);
    // The gestures are not cleared anywhere in this test, so this also covers the four wheel steps
    // above: they change the value without opening an edit.
    EXPECT_TRUE(editGestures().empty());
}

// With 100 key steps a step is 0.01. Up and Right raise the value on both faders; the key across
// the axis moves it by 0.02, as Right does on the vertical one.
TEST_F(FaderTest, ArrowKeysStepOnceAlongTheAxisAndTwiceAcross) {
    struct Case {
        int key;
        float vertical;
        float horizontal;
    };
    const Case cases[] = {{kKeyUp, 0.51f, 0.52f},
                          {kKeyDown, 0.49f, 0.48f},
                          {kKeyRight, 0.52f, 0.51f},
                          {kKeyLeft, 0.48f, 0.49f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        CVerticalFader* vertical = makeFader();
        CHorizontalFader* horizontal = makeHorizontalFader(0x40, nullptr);
        for (CControl* fader : {static_cast<CControl*>(vertical), static_cast<CControl*>(horizontal)}) {
            fader->setValue(0.5f);
            fader->setDirty(false);
        }
        listener.calls.clear();
        vertical->onKey(c.key, KeyModifiers{});
        horizontal->onKey(c.key, KeyModifiers{});
        EXPECT_NEAR(vertical->getValue(), c.vertical, 1e-6);
        EXPECT_NEAR(horizontal->getValue(), c.horizontal, 1e-6);
        // Two calls for two faders: the double step across the axis is still reported as one
        // change. Keys arrive without a drawing context, unlike the wheel and the mouse.
        ASSERT_EQ(listener.calls.size(), 2u) << "one listener test per key";
        EXPECT_FALSE(listener.calls[0].withContext);
    }
}

TEST_F(FaderTest, ArrowKeysWithSteppingOffOnlyRunTheListenerTest) {
    struct Case {
        uint32_t styleFlags;
        float keySteps;
    };
    // Three separate ways to switch stepping off: zero key steps, style bit 0x8000, or style bit
    // 0x4000, the last two even with 100 steps set.
    for (const Case c : {Case{0x40, 0.0f}, Case{0x40 | 0x8000, 100.0f}, Case{0x40 | 0x4000, 100.0f}}) {
        SCOPED_TRACE(c.styleFlags);
        CVerticalFader* fader = makeFader(c.styleFlags, c.keySteps);
        fader->setValue(0.5f);
        fader->setDirty(false);
        listener.calls.clear();
        fader->onKey(kKeyUp, KeyModifiers{});
        EXPECT_FLOAT_EQ(fader->getValue(), 0.5f);
        EXPECT_TRUE(listener.calls.empty());
        // A value not yet drawn still reaches the listener.
        fader->setValue(0.25f);
        fader->onKey(kKeyDown, KeyModifiers{});
        EXPECT_FLOAT_EQ(fader->getValue(), 0.25f);
        EXPECT_EQ(listener.calls.size(), 1u);
    }
}

TEST_F(FaderTest, ArrowKeysUseTheStepFunctionAndClamp) {
    CVerticalFader* fader = makeFader();
    fader->setStepFunction([](float direction, float value, float, uint32_t) {
        return value + direction * 0.3f;
    });
    fader->setValue(0.5f);
    fader->onKey(kKeyUp, KeyModifiers{});
    EXPECT_FLOAT_EQ(fader->getValue(), 0.8f);
    fader->onKey(kKeyRight, KeyModifiers{});
    EXPECT_FLOAT_EQ(fader->getValue(), 1.0f);
    listener.calls.clear();
    fader->setDirty(false);
    fader->onKey(20, KeyModifiers{});
    EXPECT_FLOAT_EQ(fader->getValue(), 1.0f);
    EXPECT_TRUE(listener.calls.empty());
}

}  // namespace
}  // namespace controls_test
