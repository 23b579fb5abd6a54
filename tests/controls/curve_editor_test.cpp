#include <gtest/gtest.h>

#include "controls/curve_editor.h"
#include "group_harness.h"

namespace controls_test {
namespace {

constexpr uint32_t kGround = 0x102840;
constexpr uint32_t kHandle = 0xF0D000;
constexpr uint32_t kLine = 0x000000;

// Five points over a 110 x 60 background with an 11 x 11 handle: 100 x 50 handle
// positions. The curve sits at (40, 100), so handle corner (px, py) is frame point
// (40 + px, 100 + py) and its centre 5 pixels further on each axis. Tags 0..9.
constexpr int kX = 100;
// An 11 pixel handle has 110 - 11 + 1 = 100 places across and 60 - 11 + 1 = 50 down, numbered 0 to
// 99 and 0 to 49.
constexpr int kY = 50;
const CRect kCurveRect(40, 100, 150, 160);

// The x coordinate that puts a handle at pixel px, and the y at py.
float xFor(int px) { return float(px + 1) / kX; }
// Rows count downwards while y grows upwards: row 0 is 1.0, row 25 is 0.5 and row 49 is 0.02.
// Column 0 is 0.01, so no handle position gives 0, which is left to mean an absent point.
float yFor(int py) { return 1.0f - float(py) / kY; }

class CurveEditorTest : public GroupTest {
protected:
    // Point i at handle x pixels[i] (-1: absent), all at handle y 25; the ends pinned.
    void makeCurve(std::vector<int> xs, int pointCount = 5) {
        curve = add(new CCurveEditor(
            kCurveRect, &listener, 0,
            {.look = {.background = background.get(), .handleBitmap = handle.get()},
             .pointCount = pointCount,
             .groupNumber = 3}));
        // A test may build several curves in turn; the old pointers are dropped here so that
        // coordinateMembers[t] belongs to the newest one.
        coordinateMembers.assign(size_t(2 * pointCount), nullptr);
        for (int t = 0; t < 2 * pointCount; ++t) {
            const int point = t / 2;
            const bool absent = xs[size_t(point)] == -1;
            // Even tags hold x and odd tags y; an absent point gets 0 for both.
            const float value = absent ? 0.0f : t % 2 == 0 ? xFor(xs[size_t(point)]) : yFor(25);
            coordinateMembers[size_t(t)] = addMember<CCurveMember>(curve, t, value, 0.0f);
        }
        curve->setDirty(false);
        listener.calls.clear();
    }
    std::vector<int> pixelXs() const {
        std::vector<int> xs;
        for (int i = 0; i < curve->getPointCount(); ++i) xs.push_back(curve->getPixelPosition(i).x);
        return xs;
    }
    // Presses at the centre of point i's handle, moves to handle x steps in turn and
    // releases over the last one.
    void dragPoint(int point, std::vector<int> toXs) {
        // The pointer is 5 pixels inside the handle's corner at the press and at each step, so the
        // handle lands on exactly the requested x while its y stays put.
        const CPoint corner = curve->getPixelPosition(point);
        std::vector<UserStep> steps;
        for (int x : toXs) steps.push_back({40 + x + 5, 100 + corner.y + 5, os::kButtonLeft});
        press(curve, CPoint(40 + corner.x + 5, 100 + corner.y + 5), os::kButtonLeft, steps);
    }
    int notificationsFor(long tag) const {
        int count = 0;
        for (const Notification& n : listener.calls) count += n.control->getTag() == tag;
        return count;
    }

    // TearDown deletes the frame before these members are destroyed, so the bitmaps outlast the
    // drawing that uses them.
    BitmapRef background = solidBitmap(110, 60, kGround);
    BitmapRef handle = solidBitmap(11, 11, kHandle);
    CCurveEditor* curve = nullptr;
    std::vector<CControl*> coordinateMembers;
};

TEST_F(CurveEditorTest, CoordinatesGivePixelsAndTheEndsArePinned) {
    curve = add(
        new CCurveEditor(kCurveRect, &listener, 0,
                         {.look = {.background = background.get(), .handleBitmap = handle.get()},
                          .pointCount = 5,
                          .groupNumber = 3}));
    EXPECT_EQ(curve->getXPositions(), kX);
    EXPECT_EQ(curve->getYPositions(), kY);
    EXPECT_FLOAT_EQ(curve->getCoordinate(0), 1.0f / kX) << "before any parameter";
    EXPECT_FLOAT_EQ(curve->getCoordinate(8), 1.0f);
    struct Case {
        long tag;
        float value;
        float stored;
        int point;
        CPoint pixel;
    };
    // The cases share one curve and build on each other: point 1 gets its x first and shows only
    // once tag 3 gives it a y. Pixels follow from the values: x 0.2 gives 0.2 * 100 - 1 = 19, and
    // y 0.02 gives (1 - 0.02) * 50 = 49.
    const Case cases[] = {
        {1, 0.5f, 0.5f, 0, {0, 25}},
        {0, 0.7f, 1.01f / kX, 0, {0, 25}},  // the first x stays on the left edge
        {2, 0.2f, 0.2f, 1, {-1, -1}},       // y still 0: absent
        {3, 1.0f, 1.0f, 1, {19, 0}},
        {3, 0.02f, 0.02f, 1, {19, 49}},
        {2, 0.0f, 0.0f, 1, {-1, -1}},
        {8, 0.3f, 1.0f, 4, {-1, -1}},       // the last x stays on the right edge
        {9, 0.02f, 0.02f, 4, {99, 49}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        curve->setPointCoordinate(c.tag, c.value);
        EXPECT_FLOAT_EQ(curve->getCoordinate(int(c.tag)), c.stored);
        EXPECT_EQ(curve->getPixelPosition(c.point), c.pixel);
    }
    // Tags beyond the curve's change nothing.
    curve->setPointCoordinate(-1, 0.5f);
    curve->setPointCoordinate(10, 0.5f);
    EXPECT_TRUE(listener.calls.empty());
}

TEST_F(CurveEditorTest, AHostChangeMovesThePointWithoutTellingTheListener) {
    makeCurve({0, 19, 39, 59, 99});
    // Tag 4 is the x of point 2. Setting the member alone, with no mouse involved, has to reach
    // the curve.
    coordinateMembers[4]->setValue(xFor(70));
    EXPECT_EQ(curve->getPixelPosition(2), CPoint(70, 25));
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(curve->isDirty()) << "the curve redraws";
}

TEST_F(CurveEditorTest, DrawsHandlesOnTopOfLinesBetweenPresentPoints) {
    makeCurve({0, 19, -1, 59, 99});
    curve->draw(context());
    // Handles at frame x 40, 59, 99 and 139, all 11 x 11 from y 125.
    EXPECT_EQ(countPixels(kCurveRect, kHandle), 4 * 11 * 11);
    // Opposite corners of each handle. Together with the exact count, 4 * 121 = 484, they show
    // that no line pixel covers a handle.
    for (int left : {40, 59, 99, 139}) {
        EXPECT_EQ(framePixel(left, 125), kHandle) << left;
        EXPECT_EQ(framePixel(left + 10, 135), kHandle) << left;
    }
    // The line along y 130 joins the centres across the gap where point 2 is absent.
    for (int x : {51, 58, 70, 98, 110, 138}) EXPECT_EQ(framePixel(x, 130), kLine) << x;
    // The x values above are the first and last pixels between neighbouring handles, such as 51
    // and 58 between 40..50 and 59..69. One row higher there is only ground.
    EXPECT_EQ(framePixel(70, 129), kGround);
    EXPECT_FALSE(curve->isDirty());

    // Without its first point the curve shows no points and no lines.
    coordinateMembers[1]->setValue(0.0f);
    curve->draw(context());
    EXPECT_EQ(countPixels(kCurveRect, kGround), 110 * 60);
}

TEST_F(CurveEditorTest, DraggingAcrossNeighboursHidesThemAndBringsThemBack) {
    makeCurve({0, 19, 39, 59, 99});
    std::vector<std::vector<int>> seen;
    const CPoint corner = curve->getPixelPosition(1);
    const int y = 100 + corner.y + 5;
    press(curve, CPoint(40 + 19 + 5, y), os::kButtonLeft,
          {{40 + 70 + 5, y, os::kButtonLeft},
           {40 + 30 + 5, y, os::kButtonLeft},
           {40 + 70 + 5, y, os::kButtonLeft}},
          [&] { seen.push_back(pixelXs()); });
    // seen[0] is the state after the press and seen[n] the state after step n. Position 70 lies
    // beyond the neighbours at 39 and 59, position 30 before both.
    ASSERT_GE(seen.size(), 4u);
    EXPECT_EQ(seen[1], (std::vector<int>{0, 70, -1, -1, 99})) << "both passed points hidden";
    EXPECT_EQ(seen[2], (std::vector<int>{0, 30, 39, 59, 99})) << "and back at their places";
    EXPECT_EQ(seen[3], (std::vector<int>{0, 70, -1, -1, 99}));
    // Released over them: they are gone for good.
    EXPECT_EQ(pixelXs(), (std::vector<int>{0, 70, -1, -1, 99}));
    for (long tag : {4, 5, 6, 7}) EXPECT_FLOAT_EQ(coordinateMembers[size_t(tag)]->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(coordinateMembers[2]->getValue(), xFor(70));
    // One gesture under tag 0 covers the whole drag, although coordinates of three points changed.
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 0}, {false, 0}}));
}

TEST_F(CurveEditorTest, ReleasingAPointOnAnEdgeRemovesItAndCompactionClosesTheGap) {
    for (int edge : {-20, 200}) {
        SCOPED_TRACE(edge);
        makeCurve({0, 19, 39, 59, 99});
        // Point 2 goes to the edge, passing (and so removing) its neighbour on that side.
        dragPoint(2, {edge});
        // On the left, points 1 and 2 go and the survivor at 59 moves from slot 3 down to slot 1.
        // On the right, points 2 and 3 go and 19 is already in slot 1. The last point keeps slot 4
        // either way.
        const std::vector<int> expected =
            edge < 0 ? std::vector<int>{0, 59, -1, -1, 99} : std::vector<int>{0, 19, -1, -1, 99};
        EXPECT_EQ(pixelXs(), expected);
    }
}

TEST_F(CurveEditorTest, PinnedEndsMoveOnlyAlongTheirEdge) {
    makeCurve({0, 19, 39, 59, 99});
    const CPoint first = curve->getPixelPosition(0);
    // The pointer ends at handle position (25, 10), of which only the row is taken: y becomes 1 -
    // 10 / 50 = 0.8.
    press(curve, CPoint(40 + 5, 100 + first.y + 5), os::kButtonLeft,
          {{40 + 30, 100 + 10 + 5, os::kButtonLeft}});
    EXPECT_EQ(curve->getPixelPosition(0), CPoint(0, 10));
    EXPECT_EQ(notificationsFor(0), 0) << "the first x is nobody's to change";
    EXPECT_GE(notificationsFor(1), 1);
    EXPECT_FLOAT_EQ(coordinateMembers[1]->getValue(), yFor(10));

    listener.calls.clear();
    press(curve, CPoint(40 + 99 + 5, 100 + 25 + 5), os::kButtonLeft,
          {{40 + 80, 100 + 40 + 5, os::kButtonLeft}});
    EXPECT_EQ(curve->getPixelPosition(4), CPoint(99, 40));
    EXPECT_FLOAT_EQ(coordinateMembers[8]->getValue(), 1.0f);
    EXPECT_EQ(notificationsFor(8), 0);
    // The first drag carried the pointer to 25, past point 1 at 19, yet no interior point was
    // hidden: an end does not move sideways, so it passes nobody.
    EXPECT_EQ(pixelXs(), (std::vector<int>{0, 19, 39, 59, 99}));
}

TEST_F(CurveEditorTest, AClickOnEmptySpaceAddsAPointInXOrder) {
    makeCurve({0, 19, 39, -1, 99});
    // The press point becomes the new handle's centre: (75, 115) less the curve's origin and 5
    // pixels gives the corner (30, 10).
    press(curve, CPoint(40 + 30 + 5, 100 + 10 + 5), os::kButtonLeft);
    // 30 lies between 19 and 39, so the new point takes slot 2 and the old one moves into the free
    // slot 3.
    EXPECT_EQ(pixelXs(), (std::vector<int>{0, 19, 30, 39, 99}));
    EXPECT_EQ(curve->getPixelPosition(2), CPoint(30, 10));
    EXPECT_FLOAT_EQ(coordinateMembers[4]->getValue(), xFor(30));
    EXPECT_FLOAT_EQ(coordinateMembers[5]->getValue(), yFor(10));
    EXPECT_FLOAT_EQ(coordinateMembers[6]->getValue(), xFor(39)) << "moved up one slot";
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 0}, {false, 0}}));
}

TEST_F(CurveEditorTest, ClicksThatAddNothing) {
    struct Case {
        std::vector<int> xs;
        CPoint press;
        const char* why;
    };
    // Measured from the curve's left edge, x 44 is the centre of the handle at 39, x 4 is short of
    // the 5 pixels a centre needs, and x 105 would put the corner at 100, past the last position
    // 99.
    const Case cases[] = {
        {{0, 19, 39, 59, 99}, {40 + 80, 110}, "every interior slot is in use"},
        {{0, 19, 39, -1, 99}, {40 + 39 + 5, 100 + 45}, "on a handle's centre line, off the handle"},
        {{0, 19, -1, -1, 99}, {40 + 4, 100 + 45}, "within half a handle of the left edge"},
        {{0, 19, -1, -1, 99}, {40 + 100 + 5, 100 + 5}, "at the right edge"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        makeCurve(c.xs);
        editGestures().clear();
        const std::vector<int> before = pixelXs();
        press(curve, c.press, os::kButtonLeft);
        EXPECT_EQ(pixelXs(), before);
        EXPECT_TRUE(editGestures().empty());
        EXPECT_TRUE(listener.calls.empty());
    }
}

TEST_F(CurveEditorTest, CtrlClickResetsEveryMemberThatChanges) {
    makeCurve({0, 19, 39, -1, 99});
    // The y of point 1 now equals its default, so the reset has nothing to change there, nor in
    // the two zeros of absent point 3: 10 coordinates less 3 leave the 7 notifications below.
    coordinateMembers[3]->setDefaultValue(yFor(25));
    press(curve, CPoint(60, 110), os::kButtonLeft | os::kModifierControl);
    // Every coordinate but the already-matching ones goes to its default of 0.
    EXPECT_FLOAT_EQ(coordinateMembers[3]->getValue(), yFor(25));
    EXPECT_FLOAT_EQ(coordinateMembers[2]->getValue(), 0.0f);
    EXPECT_EQ(listener.calls.size(), 7u) << "x0, y0, x1, y2, x2, x4, y4";
    EXPECT_TRUE(editGestures().empty());
}

TEST_F(CurveEditorTest, ACurveWithoutBitmapsOrPointsStillWorks) {
    curve = add(new CCurveEditor(kCurveRect, &listener, 0, {.look = {}, .pointCount = 4, .groupNumber = 3}));
    EXPECT_EQ(curve->getXPositions(), 110) << "the control's size, a handle of one pixel";
    EXPECT_EQ(curve->getYPositions(), 60);
    curve->setPointCoordinate(1, 0.5f);
    curve->setPointCoordinate(7, 0.5f);
    curve->setPointCoordinate(2, 0.0f);
    curve->setPointCoordinate(4, 0.0f);
    press(curve, CPoint(90, 120), os::kButtonLeft);
    EXPECT_EQ(curve->getPixelPosition(1), CPoint(50, 20));
    curve->draw(context());
    EXPECT_EQ(framePixel(60, 130), 0x000000u);

    auto* none = add(
        new CCurveEditor(kCurveRect, &listener, 0,
                         {.look = {.background = background.get(), .handleBitmap = handle.get()},
                          .pointCount = -2,
                          .groupNumber = 3}));
    EXPECT_EQ(none->getPointCount(), 0);
    press(none, CPoint(90, 120), os::kButtonLeft);
    none->draw(context());
    EXPECT_EQ(countPixels(kCurveRect, kGround), 110 * 60);
}

}  // namespace
}  // namespace controls_test
