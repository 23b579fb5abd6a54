/*
 * Checks surfaces that hold their own pixels, made either from a bitmap or from a size and fill
 * colour. Drawing changes the surface alone; its pixels reach another context only through
 * copyFrom, which takes a destination rectangle and the source point that lands on its corner.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/frame.h"
#include "tests/gui/canvas.h"

TEST(Offscreen, FromABitmapHasItsSizeAndPixels) {
    CBitmap* bitmap = new CBitmap(3, 2, {1, 2, 3, 4, 5, 6});
    Canvas canvas(10, 10);
    COffscreenContext drawn(&canvas.context, bitmap);
    EXPECT_EQ(drawn.getWidth(), 3);
    EXPECT_EQ(drawn.getHeight(), 2);
    EXPECT_EQ(std::vector<uint32_t>(drawn.getPixels(), drawn.getPixels() + 6),
              (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));

    // With false the bitmap gives only its size, and the pixels start at 0.
    COffscreenContext blank(&canvas.context, bitmap, false);
    EXPECT_EQ(blank.getWidth(), 3);
    EXPECT_EQ(std::vector<uint32_t>(blank.getPixels(), blank.getPixels() + 6),
              std::vector<uint32_t>(6, 0));
    EXPECT_EQ(bitmap->referenceCount(), 1);  // the surface copied the pixels, kept no reference
    bitmap->release();
}

TEST(Offscreen, FromTheFrameWithSizeAndFill) {
    CFrame frame(CRect(0, 0, 20, 20), nullptr, nullptr);
    COffscreenContext surface(&frame, 4, 3, makeColor(9, 8, 7, 66));
    EXPECT_EQ(surface.getFrame(), &frame);
    EXPECT_EQ(surface.getWidth(), 4);
    EXPECT_EQ(surface.getHeight(), 3);
    // The colour's fourth byte, 66, does not show up in the stored pixels.
    EXPECT_EQ(std::vector<uint32_t>(surface.getPixels(), surface.getPixels() + 12),
              std::vector<uint32_t>(12, 0x090807));
    // Drawing into it stays on the surface.
    surface.setFillColor(kWhiteCColor);
    // The rectangle reaches past every edge and is cut to the 4 x 3 surface, whose last pixel is
    // (3, 2).
    surface.fillRect(CRect(-10, -10, 100, 100));
    EXPECT_EQ(surface.getPixel(3, 2), 0xFFFFFFu);
    EXPECT_EQ(frame.pixels(), std::vector<uint32_t>(400, 0));
}

TEST(Offscreen, CopyToAContextAtARectangleWithSourceOffset) {
    struct Case {
        const char* name;
        CRect dest;
        CPoint offset;
        std::vector<uint32_t> expected;  // 4 x 3 canvas of 0
    };
    // The surface holds 1 2 3 above 4 5 6. Offset (1, 1) therefore starts at 5, and offset (2, 0)
    // finds only the column 3, 6 before the surface ends. In the last case x starts at -2, so 1
    // and 2 fall off the left, 3 lands at (0, 2), and the second row falls below the canvas.
    const Case cases[] = {
        {"at the control's place", CRect(1, 1, 4, 3), CPoint(), {0, 0, 0, 0, 0, 1, 2, 3, 0, 4, 5, 6}},
        {"source offset", CRect(0, 0, 2, 1), CPoint(1, 1), {5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"dest beyond the surface", CRect(2, 0, 4, 3), CPoint(2, 0), {0, 0, 3, 0, 0, 0, 6, 0, 0, 0, 0, 0}},
        {"clipped by the target", CRect(-2, 2, 1, 4), CPoint(), {0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        COffscreenContext surface(nullptr, 3, 2);
        for (int i = 0; i < 6; ++i) surface.setPixel(i % 3, i / 3, uint32_t(i + 1));
        Canvas canvas(4, 3);
        surface.copyFrom(&canvas.context, c.dest, c.offset);
        EXPECT_EQ(canvas.pixels, c.expected);
    }
}
