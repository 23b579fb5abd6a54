// The faders' style bits per axis, the handle's transparent colour, and a drag along x.
#include <gtest/gtest.h>

#include <vector>

#include "control_harness.h"
#include "controls/fader.h"

namespace controls_test {
namespace {

constexpr uint32_t kTrack = 0x203040;
constexpr uint32_t kHandle = 0x30C050;
constexpr uint32_t kWhite = 0xFFFFFF;

// The layout's "Warp" fader upright (track 57..201 in a 16 x 173 rectangle at 111, 52),
// and the same track lying along x in a 173 x 16 rectangle at 10, 10 (track 15..159).
class FaderStylesTest : public ControlTest {
protected:
    CPluginControl* makeFader(ControlAxis axis, uint32_t style, bool handleTransparent = false) {
        if (axis == ControlAxis::Vertical) {
            return add(new CVerticalFader(CRect(111, 52, 127, 225), &listener, 0,
                                          {.startPosition = 57,
                                           .endPosition = 201,
                                           .look = {.background = upright.get(),
                                                    .handleBitmap = uprightHandle.get(),
                                                    .drawOrigin = CPoint(1, 0),
                                                    .handleTransparent = handleTransparent,
                                                    .styleFlags = style,
                                                    .keySteps = 100.0f}}));
        }
        return add(new CHorizontalFader(CRect(10, 10, 183, 26), &listener, 0,
                                        {.startPosition = 15,
                                         .endPosition = 159,
                                         .look = {.background = across.get(),
                                                  .handleBitmap = acrossHandle.get(),
                                                  .drawOrigin = CPoint(0, 1),
                                                  .handleTransparent = handleTransparent,
                                                  .styleFlags = style,
                                                  .keySteps = 100.0f}}));
    }
    // Where the handle's first pixel lies along the axis, inside the control.
    int handleStart(ControlAxis axis) {
        for (int i = 0; i < 173; ++i) {
            const uint32_t p = axis == ControlAxis::Vertical ? framePixel(115, 52 + i) : framePixel(10 + i, 18);
            if (p != kTrack) return i;
        }
        return -1;
    }
    // Handles with a white stripe across their middle.
    static BitmapRef stripedHandle(int width, int height) {
        std::vector<uint32_t> pixels(size_t(width * height), kHandle);
        for (int x = 0; x < width; ++x) pixels[size_t((height / 2) * width + x)] = kWhite;
        for (int y = 0; y < height; ++y) pixels[size_t(y * width + width / 2)] = kWhite;
        return BitmapRef(new CBitmap(width, height, std::move(pixels)));
    }
    BitmapRef upright = solidBitmap(16, 173, kTrack);
    BitmapRef across = solidBitmap(173, 16, kTrack);
    BitmapRef uprightHandle = stripedHandle(16, 21);
    BitmapRef acrossHandle = stripedHandle(21, 16);
};

TEST_F(FaderStylesTest, EachAxisReadsOnlyItsOwnZeroAtStartBit) {
    struct Case {
        ControlAxis axis;
        uint32_t style;
        float value;
        int start;  // of the handle, inside the control
    };
    const ControlAxis v = ControlAxis::Vertical;
    const ControlAxis h = ControlAxis::Horizontal;
    // Track start offset 5 and length 144 on both axes.
    for (const Case c : {Case{v, 0x40, 0.0f, 149}, Case{v, 0x40, 0.25f, 113},
                         Case{v, 0x20, 0.0f, 5}, Case{v, 0x20, 0.25f, 41},
                         Case{v, 0x08, 0.25f, 113}, Case{h, 0x08, 0.25f, 41},
                         Case{h, 0x00, 0.25f, 113}, Case{h, 0x20, 0.25f, 113},
                         Case{h, 0x08, 1.0f, 149}}) {
        SCOPED_TRACE(testing::Message() << (c.axis == v ? "vertical" : "horizontal") << " style "
                                        << c.style << " value " << c.value);
        CPluginControl* fader = makeFader(c.axis, c.style);
        fader->setValue(c.value);
        fader->draw(context());
        EXPECT_EQ(handleStart(c.axis), c.start);
    }
}

TEST_F(FaderStylesTest, TheHandleLeavesOutItsWhiteOnlyWhenDrawnTransparently) {
    for (const ControlAxis axis : {ControlAxis::Vertical, ControlAxis::Horizontal}) {
        for (const bool transparent : {false, true}) {
            SCOPED_TRACE(testing::Message() << (axis == ControlAxis::Vertical) << " " << transparent);
            CPluginControl* fader = makeFader(axis, axis == ControlAxis::Vertical ? 0x20 : 0x08, transparent);
            fader->setValue(0.0f);
            fader->draw(context());
            // The stripe's pixel in the handle's middle row: value 0 puts the handle at
            // offset 5 along the axis; across, the handle starts one pixel in.
            const uint32_t stripe = axis == ControlAxis::Vertical ? framePixel(111 + 1 + 3, 52 + 5 + 10)
                                                                  : framePixel(10 + 5 + 3, 10 + 1 + 8);
            const uint32_t body = axis == ControlAxis::Vertical ? framePixel(111 + 1 + 3, 52 + 5 + 2)
                                                                : framePixel(10 + 5 + 3, 10 + 1 + 2);
            EXPECT_EQ(stripe, transparent ? kTrack : kWhite);
            EXPECT_EQ(body, kHandle);
        }
    }
}

TEST_F(FaderStylesTest, AHorizontalFaderFollowsThePointerAlongX) {
    // The press centres the 21-pixel handle on the pointer: x 24 is the track's start.
    struct Case {
        uint32_t style;
        std::vector<float> values;
    };
    for (const Case& c : {Case{0x08, {0.0f, 0.5f, 1.0f, 1.0f, 0.0f}},
                          Case{0x40, {1.0f, 0.5f, 0.0f, 0.0f, 1.0f}}}) {
        SCOPED_TRACE(c.style);
        CPluginControl* fader = makeFader(ControlAxis::Horizontal, c.style);
        listener.redraws = true;
        std::vector<float> values;
        const int left = os::kButtonLeft;
        // Across the control's height makes no difference.
        press(fader, CPoint(24, 18), left, {{96, 12, left}, {168, 40, left}, {250, 18, left}, {-20, 18, left}},
              [&] { values.push_back(fader->getValue()); });
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(editGestures().back(), (EditGesture{false, 0}));
    }
}

}  // namespace
}  // namespace controls_test
