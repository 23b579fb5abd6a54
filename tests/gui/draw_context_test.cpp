/*
 * Checks CDrawContext by drawing in white on a small Canvas and comparing the result with a
 * picture written one string per row. Lines, rectangles, ellipses, arcs and polygons are covered,
 * with clipping at the buffer edge for most of them. The last test needs a window instead: it
 * opens a CFrame on the headless system and changes the simulated pointer and buttons behind the
 * context's back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/gui/frame.h"
#include "platform/os/headless.h"
#include "tests/gui/canvas.h"

namespace {

// White as a pixel, the form in which art() compares it. The same colour is set on the context as
// kWhiteCColor.
constexpr uint32_t kInk = 0xFFFFFF;

// The context points into the canvas's pixel vector. Returning the canvas keeps that pointer good,
// because a moved vector keeps its buffer, whereas a copy would have a new one.
Canvas drawnWith(int width, int height, void (*draw)(CDrawContext&)) {
    Canvas canvas(width, height);
    canvas.context.setFillColor(kWhiteCColor);
    canvas.context.setFrameColor(kWhiteCColor);
    draw(canvas.context);
    return canvas;
}

}  // namespace

TEST(Lines, BresenhamWithoutTheEndPoint) {
    struct Case {
        const char* name;
        CPoint from, to;
        std::string picture;  // 5 x 4
    };
    // The shallow line climbs 2 rows in 5 columns, so its exact heights at columns 0 to 4 are 0,
    // 0.4, 0.8, 1.2 and 1.6, which round to rows 0, 0, 1, 1 and 2. The end point is left out in
    // either direction: leftwards from column 4 to 0, it is column 0 that stays empty. A line from
    // a point to itself therefore draws nothing.
    const Case cases[] = {
        {"horizontal", {0, 1}, {4, 1}, rows({".....", "####.", ".....", "....."})},
        {"leftwards", {4, 1}, {0, 1}, rows({".....", ".####", ".....", "....."})},
        {"vertical", {2, 0}, {2, 3}, rows({"..#..", "..#..", "..#..", "....."})},
        {"diagonal", {0, 0}, {3, 3}, rows({"#....", ".#...", "..#..", "....."})},
        {"shallow", {0, 0}, {5, 2}, rows({"##...", "..##.", "....#", "....."})},
        {"steep", {0, 0}, {1, 3}, rows({"#....", "#....", ".#...", "....."})},
        {"one point", {2, 2}, {2, 2}, rows({".....", ".....", ".....", "....."})},
        {"clipped", {-3, 2}, {9, 2}, rows({".....", ".....", "#####", "....."})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(5, 4);
        canvas.context.setFrameColor(kWhiteCColor);
        canvas.context.drawLine(c.from, c.to);
        EXPECT_EQ(canvas.art(kInk), c.picture);
    }
}

TEST(Lines, ChainOfLineToDrawsEveryCornerOnce) {
    Canvas canvas(4, 4);
    CDrawContext& dc = canvas.context;
    dc.setFrameColor(kWhiteCColor);
    dc.moveTo(CPoint(0, 0));
    dc.lineTo(CPoint(3, 0));
    dc.lineTo(CPoint(3, 3));
    dc.lineTo(CPoint(0, 3));
    // Each line leaves its end point to the next one, which starts there. The last stops short of
    // (0, 0), which the first line already drew.
    dc.lineTo(CPoint(0, 0));
    EXPECT_EQ(canvas.art(kInk), rows({"####", "#..#", "#..#", "####"}));
    // The pen stays at the end of the last line.
    dc.setFrameColor(makeColor(1, 1, 1));
    // Without a moveTo, this line must start at (0, 0). It draws (0, 0) and (1, 1) in the new
    // colour and leaves out its end, (2, 2).
    dc.lineTo(CPoint(2, 2));
    EXPECT_EQ(canvas.at(0, 0), 0x010101u);
    EXPECT_EQ(canvas.at(1, 1), 0x010101u);
    EXPECT_EQ(canvas.at(2, 2), 0u);
}

TEST(FillRect, RightAndBottomExclusiveAndClipped) {
    Canvas canvas(4, 3);
    canvas.context.setFillColor(kWhiteCColor);
    canvas.context.fillRect(CRect(1, 1, 3, 2));
    // Of this rectangle just pixel (0, 0) is on the canvas, and of the next one just (3, 2).
    canvas.context.fillRect(CRect(-5, -5, 1, 1));
    canvas.context.fillRect(CRect(3, 2, 50, 50));
    EXPECT_EQ(canvas.art(kInk), rows({"#...", ".##.", "...#"}));
}

TEST(Ellipses, FilledAndOutlinedInscribedInTheRectangle) {
    struct Case {
        const char* name;
        CRect rect;
        std::string filled, outline;
    };
    // The filled pictures agree with testing pixel centres against the ellipse. In the 5 x 5
    // circle, with centre 2.5 and radius 2.5, pixel (0, 1) is off by (-2, -1) and 4 + 1 is below
    // 6.25, so it is in. Pixel (0, 0) gives 4 + 4 and is out.
    const Case cases[] = {
        {"even circle", CRect(0, 0, 4, 4), rows({".##.", "####", "####", ".##."}),
         rows({".##.", "#..#", "#..#", ".##."})},
        {"odd circle", CRect(0, 0, 5, 5), rows({".###.", "#####", "#####", "#####", ".###."}),
         rows({".###.", "#...#", "#...#", "#...#", ".###."})},
        {"wide", CRect(0, 0, 6, 3), rows({".####.", "######", ".####."}),
         rows({".####.", "#....#", ".####."})},
        {"one pixel", CRect(1, 1, 2, 2), rows({"...", ".#.", "..."}), rows({"...", ".#.", "..."})},
        {"empty rectangle", CRect(2, 1, 2, 3), rows({"...", "...", "..."}), rows({"...", "...", "..."})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The canvas is at least 3 x 3 because the pictures for the one-pixel and empty rectangles
        // are drawn at that size.
        const int w = std::max(3, c.rect.right), h = std::max(3, c.rect.bottom);
        Canvas filled(w, h), outlined(w, h);
        filled.context.setFillColor(kWhiteCColor);
        filled.context.fillEllipse(c.rect);
        outlined.context.setFrameColor(kWhiteCColor);
        outlined.context.drawEllipse(c.rect);
        EXPECT_EQ(filled.art(kInk), c.filled);
        EXPECT_EQ(outlined.art(kInk), c.outline);
    }
}

TEST(Ellipses, LargeEllipseTouchesEverySideStaysInsideAndIsSymmetric) {
    const CRect rect(3, 2, 40, 23);
    // The canvas leaves a margin on all four sides of the rectangle, so a pixel drawn outside it
    // would show.
    Canvas canvas(45, 26);
    canvas.context.setFillColor(kWhiteCColor);
    canvas.context.fillEllipse(rect);
    // Equality covers two claims at once: ink reaches all four sides, and none lies beyond them.
    EXPECT_EQ(canvas.inkBox(0), rect);
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x) {
            // Mirrors the column within the half-open rectangle: the first, 3, maps to 3 + 40 - 1
            // - 3 = 39, the last.
            const int mx = rect.left + rect.right - 1 - x;
            const int my = rect.top + rect.bottom - 1 - y;
            ASSERT_EQ(canvas.at(x, y), canvas.at(mx, y)) << x << "," << y;
            ASSERT_EQ(canvas.at(x, y), canvas.at(x, my)) << x << "," << y;
        }

    // The outline is the filled shape's border: on it, and closing it off.
    Canvas outline(45, 26);
    outline.context.setFrameColor(kWhiteCColor);
    outline.context.drawEllipse(rect);
    for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 45; ++x) {
            if (outline.at(x, y) == kInk) {
                ASSERT_EQ(canvas.at(x, y), kInk) << x << "," << y;
            }
            // Interior means filled but not outlined. If the outline had a gap, some interior
            // pixel would have an unfilled neighbour to the left, right, above or below.
            const bool interior = canvas.at(x, y) == kInk && outline.at(x, y) != kInk;
            if (interior) {
                // Canvas::at() does not check its bounds. The rectangle's margin keeps these
                // neighbours inside the buffer.
                ASSERT_EQ(canvas.at(x - 1, y), kInk);
                ASSERT_EQ(canvas.at(x + 1, y), kInk);
                ASSERT_EQ(canvas.at(x, y - 1), kInk);
                ASSERT_EQ(canvas.at(x, y + 1), kInk);
            }
        }
}

TEST(Ellipses, ClippedAtTheBufferEdge) {
    Canvas canvas(3, 3);
    canvas.context.setFillColor(kWhiteCColor);
    canvas.context.fillEllipse(CRect(-2, -2, 3, 3));  // the odd circle, moved up and left
    // Canvas (0, 0) shows the middle of the 5 x 5 circle, and canvas (2, 2) shows its bottom right
    // corner, which is empty.
    EXPECT_EQ(canvas.art(kInk), rows({"###", "###", "##."}));
}

TEST(Arcs, CounterClockwiseFromStartRayToEndRay) {
    struct Case {
        const char* name;
        // These points only give directions from the centre and need not lie on the ellipse.
        CPoint start, end;
        std::string picture;
    };
    // The outline of the 6 x 6 circle; its centre (3, 3) lies between pixel centres,
    // so the horizontal and vertical rays through it touch none.
    const CPoint right(9, 3), up(3, -9), down(3, 15);
    // Swapping start and end yields the complementary arc: the first two pictures share no pixel
    // and together make the whole outline. The point (20, 3) lies on the same ray as (9, 3), so
    // that case goes all the way round.
    const Case cases[] = {
        {"upper right quarter", right, up,
         rows({"...##.", ".....#", ".....#", "......", "......", "......"})},
        {"all but the upper right quarter", up, right,
         rows({".##...", "#.....", "#.....", "#....#", "#....#", ".####."})},
        {"left half", up, down, rows({".##...", "#.....", "#.....", "#.....", "#.....", ".##..."})},
        {"same ray: whole outline", right, CPoint(20, 3),
         rows({".####.", "#....#", "#....#", "#....#", "#....#", ".####."})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(6, 6);
        canvas.context.setFrameColor(kWhiteCColor);
        canvas.context.drawArc(CRect(0, 0, 6, 6), c.start, c.end);
        EXPECT_EQ(canvas.art(kInk), c.picture);
    }
}

TEST(Polygons, EvenOddAtPixelCentres) {
    struct Case {
        const char* name;
        // The polygon closes itself from the last point to the first. In the hole case the edge
        // between (0, 0) and (2, 2) is therefore travelled once each way and leaves no mark on the
        // fill.
        std::vector<CPoint> points;
        std::string picture;  // 6 x 6
    };
    // A pixel is filled when its centre is inside. In the triangle, pixel (2, 0) has its centre at
    // (2.5, 0.5), whose sum 3 is below 4, so it is filled. Pixel (3, 0) reaches exactly 4, on the
    // edge, and stays empty.
    const Case cases[] = {
        {"triangle", {{0, 0}, {4, 0}, {0, 4}},
         rows({"###...", "##....", "#.....", "......", "......", "......"})},
        {"rectangle as fillRect", {{1, 1}, {4, 1}, {4, 3}, {1, 3}},
         rows({"......", ".###..", ".###..", "......", "......", "......"})},
        // The inner square winds the same way as the outer one: even-odd leaves a hole
        // where a non-zero rule would fill.
        {"hole", {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}},
         rows({"######", "######", "##..##", "##..##", "######", "######"})},
        {"clipped", {{-4, 3}, {10, 3}, {10, 9}, {-4, 9}},
         rows({"......", "......", "......", "######", "######", "######"})},
        {"two points", {{0, 0}, {5, 5}}, rows({"......", "......", "......", "......", "......", "......"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas(6, 6);
        canvas.context.setFillColor(kWhiteCColor);
        canvas.context.fillPolygon(c.points.data(), int(c.points.size()));
        EXPECT_EQ(canvas.art(kInk), c.picture);
    }
}

TEST(DrawContext, PixelAccessOutsideTheBufferIsHarmless) {
    Canvas canvas = drawnWith(2, 2, [](CDrawContext& dc) {
        dc.setPixel(-1, 0, 5);
        // Without a bounds check this would be index 1 * 2 + 2 = 4, one past the last of the four
        // pixels.
        dc.setPixel(2, 1, 5);
        // The top byte must be dropped on writing, so the buffer holds 0x123456.
        dc.setPixel(1, 1, 0xFF123456);
    });
    EXPECT_EQ(canvas.pixels, (std::vector<uint32_t>{0, 0, 0, 0x123456}));
    EXPECT_EQ(canvas.context.getPixel(5, 5), 0u);
}

TEST(DrawContext, ButtonsAndPointerComeFromTheLiveState) {
    // The headless state is shared by all tests in the program, so it is cleared before use.
    os::headless::reset();
    os::headless::State& system = os::headless::state();
    int parent = 0;
    CFrame frame(CRect(0, 0, 50, 40), &parent, nullptr);
    ASSERT_TRUE(frame.isOpen());
    // The pointer is kept in screen coordinates and reported relative to the window: (130, 215)
    // less (100, 200) gives (30, 15).
    os::headless::lastWindow()->origin = {100, 200};

    system.pointerScreen = {130, 215};
    system.buttons = os::kButtonLeft | os::kModifierShift;
    // The context is fetched once and kept. The second half of the test shows that it reads the
    // pointer and buttons at each call rather than when it was obtained.
    CDrawContext* dc = frame.drawContext();
    CPoint where;
    dc->getMouseLocation(where);
    EXPECT_EQ(where, CPoint(30, 15));
    EXPECT_EQ(dc->getMouseButtons(), 1 | 8);

    system.pointerScreen = {90, 190};  // outside the window: negative frame pixels
    system.buttons = os::kButtonRight | os::kModifierControl | os::kModifierAlt;
    dc->getMouseLocation(where);
    EXPECT_EQ(where, CPoint(-10, -10));
    EXPECT_EQ(dc->getMouseButtons(), 4 | 16 | 32);

    // A context without a frame has no pointer to follow.
    Canvas canvas(1, 1);
    // The variable still holds (-10, -10) from before, so the check for (0, 0) proves that the
    // call writes to it.
    canvas.context.getMouseLocation(where);
    EXPECT_EQ(where, CPoint());
    os::headless::reset();
}
