/*
 * Exercises display controls that turn a value into pixels: a bar lit in whole segments, a strip
 * of frames indexed by the value, and a lamp that jumps to 1 and then falls back over ticks. The
 * tests set a value, draw straight into the frame and read pixels back. Distinct colours for the
 * two bar images and for each frame of the strip identify what was drawn. The lamp adds time to
 * this path, as its stored value changes with each tick between draws.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "control_harness.h"
#include "controls/bar_meter.h"
#include "controls/frame_display.h"
#include "strip_bitmap.h"

namespace controls_test {
namespace {

constexpr uint32_t kUnlit = 0x101010;
constexpr uint32_t kLit = 0xF0A020;
constexpr uint32_t kFrames = 0x700000;

// A 100 x 20 bar (or 20 x 100 upright) at (100, 50), segments of 10 pixels.
class BarMeterTest : public ControlTest {
protected:
    // The upright flag picks only the rectangle and the images; the bar's direction comes from the
    // style, where 0x1 means horizontal. Callers must keep the two in agreement.
    CBarMeter* makeBar(uint32_t style, bool upright = false) {
        const CRect rect = upright ? CRect(100, 50, 120, 150) : CRect(100, 50, 200, 70);
        BitmapRef& unlitImage = upright ? unlitUpright : unlit;
        BitmapRef& litImage = upright ? litUpright : lit;
        return add(new CBarMeter(rect, nullptr, 0,
                                 {.unlitBitmap = unlitImage.get(),
                                  .litBitmap = litImage.get(),
                                  .styleFlags = style,
                                  .segmentSize = 10}));
    }
    // The lit pixels along the bar's axis, as a mask string of "#" and ".".
    std::string litAlong(CBarMeter* bar, bool upright = false) {
        // Samples the line through the middle of the bar, left to right or top to bottom. A '?'
        // marks a pixel that neither image covered. The call also expects a clean bar, so it
        // belongs after a draw.
        std::string pixels;
        for (int i = 0; i < 100; ++i) {
            const uint32_t p = upright ? framePixel(110, 50 + i) : framePixel(100 + i, 60);
            pixels += p == kLit ? '#' : p == kUnlit ? '.' : '?';
        }
        EXPECT_FALSE(bar->isDirty());
        return pixels;
    }
    // The three counts must add up to 100, the length that litAlong returns.
    static std::string run(int unlitBefore, int litCount, int unlitAfter) {
        return std::string(size_t(unlitBefore), '.') + std::string(size_t(litCount), '#') +
               std::string(size_t(unlitAfter), '.');
    }
    BitmapRef unlit = solidBitmap(100, 20, kUnlit);
    BitmapRef lit = solidBitmap(100, 20, kLit);
    BitmapRef unlitUpright = solidBitmap(20, 100, kUnlit);
    BitmapRef litUpright = solidBitmap(20, 100, kLit);
};

// The lit length is rounded down to whole segments: 0.35 of 100 pixels is 35, which lights three
// segments or 30 pixels, and 0.99 lights 90. A bipolar bar measures from the centre at 50 and
// rounds towards it: 0.8 lies 30 pixels away and lights 50 to 80, while 0.25 lies 25 away and
// lights only 30 to 50.
TEST_F(BarMeterTest, LightsWholeSegmentsForTheValue) {
    struct Case {
        uint32_t style;
        float value;
        std::string lit;
    };
    const Case cases[] = {
        // Horizontal: lit from the left.
        {0x1, 0.35f, run(0, 30, 70)},
        {0x1, 1.0f, run(0, 100, 0)},
        {0x1, 0.0f, run(0, 0, 100)},
        {0x1, 0.99f, run(0, 90, 10)},
        {0x1, 1.5f, run(0, 100, 0)},  // clamped
        // Swapped images: the unlit image over the value part.
        {0x11, 0.35f, run(30, 70, 0)},
        // Bipolar: from the centre towards the value.
        {0x20001, 0.5f, run(0, 0, 100)},
        {0x20001, 0.0f, run(0, 50, 50)},
        {0x20001, 1.0f, run(50, 50, 0)},
        {0x20001, 0.8f, run(50, 30, 20)},
        {0x20001, 0.25f, run(30, 20, 50)},
    };
    for (const Case& c : cases) {
        // Each bar is drawn over the pixels of the one before, so the mask also shows that the lit
        // and unlit parts together repaint the full length.
        CBarMeter* bar = makeBar(c.style);
        bar->setValue(c.value);
        bar->draw(context());
        EXPECT_EQ(litAlong(bar), c.lit) << std::hex << c.style << std::dec << " " << c.value;
    }
}

// Here the unlit part at the top is what gets rounded down. For 0.35 it is 65 pixels, cut to 60,
// which leaves 40 lit where a horizontal bar lights 30.
TEST_F(BarMeterTest, AnUprightBarGrowsFromTheBottom) {
    struct Case {
        float value;
        std::string lit;
    };
    for (const Case& c : {Case{0.35f, run(60, 40, 0)}, Case{1.0f, run(0, 100, 0)},
                          Case{0.0f, run(100, 0, 0)}, Case{-2.0f, run(100, 0, 0)}}) {
        CBarMeter* bar = makeBar(0, true);
        bar->setValue(c.value);
        bar->draw(context());
        EXPECT_EQ(litAlong(bar, true), c.lit) << c.value;
    }
}

TEST_F(BarMeterTest, DrawingClampsTheStoredValueAndRemembersTheEdges) {
    CBarMeter* bar = makeBar(0x1);
    bar->setValue(1.25f);
    bar->draw(context());
    EXPECT_FLOAT_EQ(bar->getValue(), 1.0f);
    bar->setValue(0.42f);
    bar->draw(context());
    // 0.42 lights four segments of 10, so the bar splits at 100 + 40. Both rectangles carry this
    // edge and together cover the control.
    EXPECT_EQ(bar->getLitRect(), CRect(100, 50, 140, 70));
    EXPECT_EQ(bar->getUnlitRect(), CRect(140, 50, 200, 70));
}

TEST_F(BarMeterTest, BipolarUprightAndMissingImagesDrawNothing) {
    openFrame();
    const std::vector<uint32_t> before = frame->pixels();
    CBarMeter* upright = makeBar(0x20000, true);
    upright->setValue(1.0f);
    upright->draw(context());
    EXPECT_EQ(frame->pixels(), before);
    // An upright bipolar bar counts as drawn although it leaves no pixels, unlike the meter below
    // that lacks an image.
    EXPECT_FALSE(upright->isDirty());
    // Without its two images the meter stays dirty: it never drew its value.
    auto* bare = add(new CBarMeter(
        CRect(100, 50, 200, 70), nullptr, 0,
        {.unlitBitmap = unlit.get(), .styleFlags = 0x1, .segmentSize = 10}));
    bare->setValue(0.5f);
    bare->draw(context());
    EXPECT_EQ(frame->pixels(), before);
    EXPECT_TRUE(bare->isDirty());
}

TEST_F(BarMeterTest, ASegmentSizeBelowOneLightsSinglePixels) {
    auto* bar = add(new CBarMeter(
        CRect(100, 50, 200, 70), nullptr, 0,
        {.unlitBitmap = unlit.get(), .litBitmap = lit.get(), .styleFlags = 0x1, .segmentSize = 0}));
    // The size is raised to 1, so whole segments are single pixels and 0.37 lights 37 of them.
    EXPECT_EQ(bar->getSegmentSize(), 1);
    bar->setValue(0.37f);
    bar->draw(context());
    EXPECT_EQ(litAlong(bar), run(0, 37, 63));
}

class FrameDisplayTest : public ControlTest {
protected:
    BitmapRef strip = stripBitmap(16, 12, 3, kFrames);
};

TEST_F(FrameDisplayTest, TheValueChoosesTheFrame) {
    struct Case {
        uint32_t style;
        float value;
        uint32_t frame;
    };
    // The frame is the clamped value times 2, the last frame's index, rounded down: 0.49 gives
    // 0.98 and frame 0. Style 0x10000 flips the value before the rounding, so 0.51 becomes 0.49
    // and frame 0; flipping the frame afterwards would give 1.
    for (const Case c : {Case{0, 0.0f, 0}, Case{0, 0.49f, 0}, Case{0, 0.5f, 1}, Case{0, 0.99f, 1},
                         Case{0, 1.0f, 2}, Case{0, 7.0f, 2}, Case{0, -1.0f, 0},
                         Case{0x10000, 0.0f, 2}, Case{0x10000, 0.5f, 1},
                         Case{0x10000, 0.51f, 0}}) {
        auto* display = add(new CFrameDisplay(CRect(40, 40, 56, 52), nullptr, 0,
                                              {.frameStrip = strip.get(),
                                               .styleFlags = c.style,
                                               .frameCount = 3,
                                               .frameHeight = 12}));
        display->setValue(c.value);
        display->draw(context());
        EXPECT_EQ(framePixel(40, 40), kFrames + c.frame) << c.style << " " << c.value;
        EXPECT_EQ(framePixel(55, 51), kFrames + c.frame) << c.style << " " << c.value;
        EXPECT_FALSE(display->isDirty());
    }
}

TEST_F(FrameDisplayTest, FramesAreChosenAsTheFrameStartsPickThem) {
    struct Case {
        float value;
        int frames;
        int frame;
    };
    // A frame begins at its index divided by the last index. As a float, 0.7 is slightly below
    // seven tenths, yet it equals 7 / 10 computed in float and so must pick frame 7, not 6. A
    // count of 1 or 0 and a NaN value all give frame 0.
    for (const Case c : {Case{0.3f, 11, 3}, Case{0.7f, 11, 7}, Case{0.1f, 11, 1},
                         Case{0.0999f, 11, 0}, Case{1.0f, 64, 63}, Case{0.5f, 1, 0},
                         Case{0.5f, 0, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 5, 0}}) {
        EXPECT_EQ(frameForValue(c.value, c.frames), c.frame) << c.value << " of " << c.frames;
    }
}

// holdTime 300 and decayTime 1000: two ticks at 1.0, then 0.1 less per tick.
class DecayingFrameDisplayTest : public ControlTest {
protected:
    // A tick stands for 100 time units, so a decay time of 1000 takes ten steps of 0.1. With a
    // hold time of 300 the third tick is the first to lower the value.
    CDecayingFrameDisplay* makeLamp(int holdTime = 300, int decayTime = 1000) {
        return add(new CDecayingFrameDisplay(CRect(40, 40, 56, 52), nullptr, 0,
                                             {.frames = {.frameStrip = strip.get(),
                                                         .frameCount = 3,
                                                         .frameHeight = 12},
                                              .holdTime = holdTime,
                                              .decayTime = decayTime}));
    }
    BitmapRef strip = stripBitmap(16, 12, 3, kFrames);
};

TEST_F(DecayingFrameDisplayTest, HoldsThenDecaysOverTicks) {
    CDecayingFrameDisplay* lamp = makeLamp();
    EXPECT_TRUE(lamp->getWantsTick());
    EXPECT_FLOAT_EQ(lamp->getDecayStep(), 0.1f);
    lamp->setValue(1.0f);
    const float expected[] = {1.0f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f,
                              0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.0f};
    for (int tick = 1; tick <= 12; ++tick) {
        lamp->tick();
        EXPECT_NEAR(lamp->getValue(), expected[tick - 1], 1e-5f) << "tick " << tick;
    }
    // Exactly 0 is required, though repeated float subtraction of 0.1 can leave a small remainder.
    // A further tick must not push the value below 0.
    EXPECT_EQ(lamp->getValue(), 0.0f);
    lamp->tick();
    EXPECT_EQ(lamp->getValue(), 0.0f);
}

// Setting 0.5 or 0 is ignored, whether the lamp is dark or decaying. Setting 1 in mid-decay brings
// the full value and the whole hold back: two ticks at 1, then 0.9.
TEST_F(DecayingFrameDisplayTest, OnlyANewOneRestartsTheHold) {
    CDecayingFrameDisplay* lamp = makeLamp();
    lamp->setValue(0.5f);
    EXPECT_EQ(lamp->getValue(), 0.0f);
    lamp->setValue(1.0f);
    for (int i = 0; i < 4; ++i) lamp->tick();
    EXPECT_NEAR(lamp->getValue(), 0.8f, 1e-6f);
    lamp->setValue(0.0f);
    EXPECT_NEAR(lamp->getValue(), 0.8f, 1e-6f);
    lamp->setValue(1.0f);
    lamp->tick();
    lamp->tick();
    EXPECT_EQ(lamp->getValue(), 1.0f);
    lamp->tick();
    EXPECT_NEAR(lamp->getValue(), 0.9f, 1e-6f);
}

TEST_F(DecayingFrameDisplayTest, WithoutAWholeStepOfDecayItFallsAtOnce) {
    // Each of these is shorter than one tick's 100 units. The hold still lasts its two ticks, and
    // the third drops the lamp straight to 0.
    for (int decayTime : {99, 0, -500}) {
        CDecayingFrameDisplay* lamp = makeLamp(300, decayTime);
        lamp->setValue(1.0f);
        lamp->tick();
        lamp->tick();
        EXPECT_EQ(lamp->getValue(), 1.0f) << decayTime;
        lamp->tick();
        EXPECT_EQ(lamp->getValue(), 0.0f) << decayTime;
    }
}

TEST_F(DecayingFrameDisplayTest, ShowsTheFrameOfTheDecayedValue) {
    // Without a hold the first tick already decays, and 200 units make steps of 0.5. The values 1,
    // 0.5 and 0 select frames 2, 1 and 0.
    CDecayingFrameDisplay* lamp = makeLamp(0, 200);
    lamp->setValue(1.0f);
    lamp->draw(context());
    EXPECT_EQ(framePixel(40, 40), kFrames + 2);
    lamp->tick();
    EXPECT_TRUE(lamp->isDirty());
    lamp->draw(context());
    EXPECT_EQ(framePixel(40, 40), kFrames + 1);
    lamp->tick();
    lamp->draw(context());
    EXPECT_EQ(framePixel(40, 40), kFrames + 0);
}

}  // namespace
}  // namespace controls_test
