/*
 * Checks colour comparison and conversion, then the half-open rectangle arithmetic: what a
 * rectangle contains, and how intersection, union and offset change its edges.
 */
#include <gtest/gtest.h>

#include "platform/gui/geometry.h"
#include "tests/gui/canvas.h"

TEST(Colour, FourthByteIsCarriedButNeverCompared) {
    const CColor a = makeColor(10, 20, 30, 0);
    const CColor b = makeColor(10, 20, 30, 200);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ(b.unused, 200);
    EXPECT_NE(a, makeColor(10, 20, 31, 0));
    EXPECT_NE(a, makeColor(11, 20, 30, 0));
    EXPECT_NE(a, makeColor(10, 21, 30, 0));

    // The fourth byte never reaches a pixel either.
    EXPECT_EQ(toPixel(b), 0x000A141Eu);
    Canvas canvas(1, 1);
    canvas.context.setFillColor(makeColor(1, 2, 3, 0xFF));
    canvas.context.fillRect(CRect(0, 0, 1, 1));
    EXPECT_EQ(canvas.at(0, 0), 0x00010203u);
    EXPECT_EQ(fromPixel(0xFF010203u), makeColor(1, 2, 3));
}

TEST(Rect, RightAndBottomLieOutside) {
    const CRect r(2, 3, 5, 7);
    EXPECT_EQ(r.width(), 3);
    EXPECT_EQ(r.height(), 4);
    EXPECT_TRUE(r.pointInside(CPoint(2, 3)));
    EXPECT_TRUE(r.pointInside(CPoint(4, 6)));
    EXPECT_FALSE(r.pointInside(CPoint(5, 6)));
    EXPECT_FALSE(r.pointInside(CPoint(4, 7)));
    EXPECT_FALSE(r.pointInside(CPoint(1, 3)));
    // Left equals right, so the width is 0 and the rectangle is empty although it is 5 high.
    EXPECT_TRUE(CRect(4, 4, 4, 9).isEmpty());
}

TEST(Rect, IntersectionAndUnion) {
    const CRect a(0, 0, 10, 10);
    EXPECT_EQ(a.intersected(CRect(5, -5, 20, 5)), CRect(5, 0, 10, 5));
    // The two meet only at x = 10, which is already outside a, so touching edges do not count as
    // overlap.
    EXPECT_TRUE(a.intersected(CRect(10, 0, 20, 10)).isEmpty());
    EXPECT_EQ(a.united(CRect(20, 20, 30, 25)), CRect(0, 0, 30, 25));
    // An empty rectangle adds nothing, on whichever side of the union it stands.
    EXPECT_EQ(CRect().united(CRect(3, 4, 5, 6)), CRect(3, 4, 5, 6));
    EXPECT_EQ(a.united(CRect()), a);
    EXPECT_EQ(CRect(1, 2, 3, 4).offset(10, 20), CRect(11, 22, 13, 24));
}
