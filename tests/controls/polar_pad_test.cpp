/*
 * Drives CPolarPad and CSectorPad with presses, drags and direct value changes, then compares
 * member values, listener calls and pixels with results worked out from the pad's geometry. A
 * pointer position becomes an angle and a distance held in two members; drawing goes the other way
 * and places the handle from those values. The sector pad adds a handle size and a sector width as
 * two further members. Members are taken by their place in the list, so the fixtures must add them
 * in reverse, with the angle last.
 */
#include <gtest/gtest.h>

#include "controls/polar_pad.h"
#include "controls/sector_pad.h"
#include "group_harness.h"

namespace controls_test {
namespace {

// The drawn parts are told apart by exact colour, so no two of these may be equal.
constexpr uint32_t kPad = 0x203020;
constexpr uint32_t kHandle = 0xE0C040;
constexpr uint32_t kSector = 0x4080C0;
constexpr uint32_t kAltSector = 0xC08040;
constexpr uint32_t kDot = 0x4040FA;
constexpr uint32_t kWhite = 0xFFFFFF;

// A 100 x 100 pad at (100, 60) whose centre is frame point (150, 110); the handle's
// centre is 10 pixels out at distance 0 and 40 at distance 1.
const CRect kPadRect(100, 60, 200, 160);

class PolarPadTest : public GroupTest {
protected:
    // The size is separate from the bitmap because a pad without a handle bitmap draws a dot of
    // that size.
    void makePad(CBitmap* handleBitmap, int handleSize = 8) {
        pad = add(
            new CPolarPad(kPadRect, &listener, 4,
                          {.look = {.background = background.get(), .handleBitmap = handleBitmap},
                           .innerRadius = 10,
                           .outerRadius = 40,
                           .handleWidth = handleSize,
                           .handleHeight = handleSize}));
        // The later member record holds the angle, the earlier one the distance.
        distance = addMember(pad, 1, 0.0f, 0.3f);
        // Added last, so it stands first in the list. Values and defaults differ in both members
        // (0.5 and 0.6 here), which makes a reset visible.
        angle = addMember(pad, 0, 0.5f, 0.6f);
    }
    // The smallest rectangle holding the handle's colour, in frame coordinates.
    CRect handleOnFrame() const { return boundsOf(kPadRect, kHandle); }

    BitmapRef background = solidBitmap(100, 100, kPad);
    BitmapRef handle = solidBitmap(8, 8, kHandle);
    CPolarPad* pad = nullptr;
    CControl* angle = nullptr;
    CControl* distance = nullptr;
};

TEST_F(PolarPadTest, ThePointerGivesAngleAndDistance) {
    struct Case {
        CPoint pointer;
        float angle;
        float distance;
    };
    // The angle is the fraction of a turn clockwise from straight down. The distance is (radius -
    // 10) / 30, held to 0 to 1: 30 pixels out gives 20 / 30, while 5 and 90 pixels out give 0 and
    // 1.
    const Case cases[] = {
        {{150, 140}, 0.0f, 2.0f / 3.0f},   // straight below
        {{120, 110}, 0.25f, 2.0f / 3.0f},  // left
        {{150, 80}, 0.5f, 2.0f / 3.0f},    // above
        {{180, 110}, 0.75f, 2.0f / 3.0f},  // right
        {{150, 115}, 0.0f, 0.0f},          // inside the inner radius
        {{150, 200}, 0.0f, 1.0f},          // beyond the outer radius
        {{110, 110}, 0.25f, 1.0f},         // on the outer radius
        {{160, 110}, 0.75f, 0.0f},         // on the inner radius
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << "," << c.pointer.y);
        makePad(handle.get());
        press(pad, c.pointer, os::kButtonLeft);
        EXPECT_FLOAT_EQ(angle->getValue(), c.angle);
        EXPECT_FLOAT_EQ(distance->getValue(), c.distance);
        // The edit is reported once under the pad's own tag 4, not under the tags of the two
        // members.
        EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 4}, {false, 4}}));
        editGestures().clear();
    }
}

TEST_F(PolarPadTest, DrawsTheHandleAtAngleAndRadius) {
    struct Case {
        float angle;
        float distance;
        CRect handle;  // frame pixels
    };
    // The handle's centre lies 10 + 30 * distance from the pad's centre, and its corner 4 pixels
    // up and left of that. For 0.125 and 0.5 the radius is 25, or 17.7 along each axis; the centre
    // (132.3, 127.7) rounds to (132, 128), giving the corner (128, 124).
    const Case cases[] = {
        {0.0f, 1.0f, {146, 146, 154, 154}},  // below
        {0.25f, 1.0f, {106, 106, 114, 114}},  // left
        {0.5f, 1.0f, {146, 66, 154, 74}},     // above
        {0.75f, 1.0f, {186, 106, 194, 114}},  // right
        {1.0f, 1.0f, {146, 146, 154, 154}},   // a full turn is below again
        {0.0f, 0.0f, {146, 116, 154, 124}},   // at the inner radius
        {0.125f, 0.5f, {128, 124, 136, 132}}, // 25 pixels out, down and to the left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.angle << " " << c.distance);
        makePad(handle.get());
        angle->setValue(c.angle);
        distance->setValue(c.distance);
        // Setting a member is enough to make the pad need drawing; nobody marks the pad itself.
        EXPECT_TRUE(pad->isDirty());
        pad->draw(context());
        EXPECT_EQ(handleOnFrame(), c.handle);
        EXPECT_FALSE(pad->isDirty());
    }
}

TEST_F(PolarPadTest, ADragAlongACircleTellsOnlyTheAngle) {
    makePad(handle.get());
    // Drawing between the moves brings the old values up to date, so each move is compared with
    // the position before it and not with the start of the drag.
    listener.redraws = true;
    press(pad, CPoint(150, 140), os::kButtonLeft,
          {{180, 110, os::kButtonLeft}, {150, 80, os::kButtonLeft}, {150, 80, os::kButtonLeft}});
    // The press changes both members, from 0.5 and 0 to 0 and 2/3. The next two moves stay 30
    // pixels out and change only the angle, and the repeated last position changes nothing: 2 + 1
    // + 1 calls.
    ASSERT_EQ(listener.calls.size(), 4u);
    EXPECT_EQ(listener.calls[0].control, angle);
    EXPECT_EQ(listener.calls[1].control, distance);
    EXPECT_EQ(listener.calls[2].control, angle);
    EXPECT_FLOAT_EQ(listener.calls[2].value, 0.75f);
    EXPECT_EQ(listener.calls[3].control, angle);
    EXPECT_FLOAT_EQ(listener.calls[3].value, 0.5f);
    // Angle 0.5 at 30 pixels out puts the handle's centre at (150, 80).
    EXPECT_EQ(handleOnFrame(), CRect(146, 76, 154, 84)) << "drawn during the drag";
}

TEST_F(PolarPadTest, ThePadCentreKeepsTheAngleAndGivesDistanceZero) {
    makePad(handle.get());
    distance->setValue(0.5f);
    // The values just set now count as drawn, so the only call left to expect is the one for the
    // distance falling to 0.
    pad->setDirty(false);
    // At the centre there is no direction to measure, so the angle member must keep its 0.5.
    press(pad, CPoint(150, 110), os::kButtonLeft);
    EXPECT_FLOAT_EQ(angle->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(distance->getValue(), 0.0f);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].control, distance);
}

TEST_F(PolarPadTest, CtrlClickResetsTheMembers) {
    makePad(handle.get());
    // An ordinary press here would give 0 and 2/3, so the defaults below can only come from the
    // reset.
    press(pad, CPoint(150, 140), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(angle->getValue(), 0.6f);
    EXPECT_FLOAT_EQ(distance->getValue(), 0.3f);
    EXPECT_EQ(listener.calls.size(), 2u);
    EXPECT_TRUE(editGestures().empty());
}

TEST_F(PolarPadTest, WithoutAHandleBitmapDrawsABlueDotRingedInWhite) {
    // An odd size gives the dot a middle pixel, (150, 150), and makes the checks to the left and
    // right of it symmetrical.
    makePad(nullptr, 9);
    angle->setValue(0.0f);
    distance->setValue(1.0f);
    pad->draw(context());
    // The dot's rectangle is (146, 146) to (155, 155); the ring lies one pixel inside.
    EXPECT_EQ(framePixel(150, 150), kDot);
    // Along row 150 the pixels run pad at 145, dot at 146, ring at 147, then dot again up to the
    // ring's other side at 153.
    EXPECT_EQ(framePixel(146, 150), kDot);
    EXPECT_EQ(framePixel(147, 150), kWhite);
    EXPECT_EQ(framePixel(150, 147), kWhite);
    EXPECT_EQ(framePixel(153, 150), kWhite);
    EXPECT_EQ(framePixel(145, 150), kPad);
    EXPECT_EQ(framePixel(146, 146), kPad) << "the corner lies outside the ellipse";
}

TEST_F(PolarPadTest, APadWithoutMembersOrRadiusRangeNeitherFailsNorDividesByZero) {
    // Equal radii leave a range of 0, which the distance formula would divide by. The first press
    // and draw also run with no members to read or write.
    pad = add(new CPolarPad(kPadRect, &listener, 4,
                            {.look = {.background = background.get(), .handleBitmap = handle.get()},
                             .innerRadius = 20,
                             .outerRadius = 20,
                             .handleWidth = 8,
                             .handleHeight = 8}));
    press(pad, CPoint(150, 140), os::kButtonLeft);
    pad->draw(context());
    EXPECT_TRUE(listener.calls.empty());
    distance = addMember(pad, 1, 0.5f);
    angle = addMember(pad, 0, 0.5f);
    // With both radii equal the handle is in or out.
    press(pad, CPoint(150, 135), os::kButtonLeft);
    EXPECT_FLOAT_EQ(distance->getValue(), 1.0f);
    // 15 pixels out is inside the radius of 20 and gives 0; the press before, 25 pixels out, gave
    // 1.
    press(pad, CPoint(150, 125), os::kButtonLeft);
    EXPECT_FLOAT_EQ(distance->getValue(), 0.0f);
}

// The sector pad over the same geometry: members angle, distance, handle size and
// sector width, and a sector bitmap of the background's size.
class SectorPadTest : public PolarPadTest {
protected:
    void makeSectorPad(int sizeCount, CBitmap* strip, int handleSize = 6) {
        sector = add(
            new CSectorPad(kPadRect, &listener, 4,
                           {.pad = {.look = {.background = background.get(), .handleBitmap = strip},
                                    .innerRadius = 10,
                                    .outerRadius = 40,
                                    .handleWidth = handleSize,
                                    .handleHeight = handleSize},
                            .sectorBitmap = sectorImage.get(),
                            .altSectorBitmap = altSectorImage.get(),
                            .sizeCount = sizeCount}));
        // Added from the last role to the first, so that the list reads angle, distance, handle
        // size, width.
        width = addMember(sector, 3, 0.0f);
        handleSize_ = addMember(sector, 2, 0.0f);
        distance = addMember(sector, 1, 1.0f);
        angle = addMember(sector, 0, 0.0f);
    }
    // Counts the normal sector colour only; pixels of the alternate bitmap are not included.
    int sectorPixels() const { return countPixels(kPadRect, kSector); }

    // A solid image as large as the pad, so the number of its pixels on the frame measures the
    // sector's visible area.
    BitmapRef sectorImage = solidBitmap(100, 100, kSector);
    BitmapRef altSectorImage = solidBitmap(100, 100, kAltSector);
    CSectorPad* sector = nullptr;
    CControl* width = nullptr;
    CControl* handleSize_ = nullptr;
};

TEST_F(SectorPadTest, TheWidthOpensTheSectorAroundTheHandleDirection) {
    // The handle points straight down.
    makeSectorPad(1, nullptr);
    struct Case {
        float width;
        int minimumPixels;
        int maximumPixels;
        bool below;
        bool above;
    };
    // The width is a fraction of a full turn, centred on the handle's direction: 0.5 shows about
    // 5000 of the pad's 10000 pixels and 0.25 about 2500. The margin of 100 allows for the
    // sector's slanted edges, and the 81 for the dot covering part of the full sector.
    const Case cases[] = {
        {0.0f, 0, 0, false, false},            // no area: the bitmap is hidden
        {0.5f, 4900, 5100, true, false},       // the half plane facing down
        {0.25f, 2400, 2600, true, false},      // a quarter turn wide
        {1.0f, 10000 - 81, 10000, true, true}, // everything but the dot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        width->setValue(c.width);
        sector->draw(context());
        EXPECT_GE(sectorPixels(), c.minimumPixels);
        EXPECT_LE(sectorPixels(), c.maximumPixels);
        // This point is 15 pixels below the centre, clear of the dot 40 pixels out; the one at y =
        // 80 is on the opposite side.
        EXPECT_EQ(framePixel(150, 125) == kSector, c.below);
        EXPECT_EQ(framePixel(150, 80) == kSector, c.above);
    }
}

TEST_F(SectorPadTest, ShowsTheAlternateSectorBitmapWhileHighlighted) {
    makeSectorPad(1, nullptr);
    // The full width shows the sector everywhere, so the point tested, far from the handle,
    // depends only on which bitmap was chosen.
    width->setValue(1.0f);
    sector->highlightOn();
    sector->draw(context());
    EXPECT_EQ(framePixel(120, 70), kAltSector);
}

TEST_F(SectorPadTest, TheSizeValuePicksAnImageFromTheStrip) {
    // Images 6 x 6, 7 x 7 and 8 x 8 one below the other, each in a colour of its own.
    const uint32_t colours[3] = {0x102030, 0x203040, 0x304050};
    std::vector<uint32_t> pixels(8 * 21);
    // The images have no common height, so each starts at the sum of the heights before it: rows
    // 0, 6 and 13, with 21 rows in total.
    for (int y = 0; y < 21; ++y) {
        for (int x = 0; x < 8; ++x) pixels[size_t(y) * 8 + x] = colours[y < 6 ? 0 : y < 13 ? 1 : 2];
    }
    BitmapRef strip(new CBitmap(8, 21, pixels));
    struct Case {
        int sizeCount;
        float size;
        int image;
    };
    // The sizes spread evenly over 0 to 1, so the image follows size * (count - 1): 0.74 * 2 is
    // 1.48 and still shows image 1. A count of 0 or 1 leaves just the first image.
    const Case cases[] = {{0, 1.0f, 0}, {1, 1.0f, 0}, {3, 0.0f, 0},
                          {3, 0.5f, 1}, {3, 0.74f, 1}, {3, 1.0f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeCount << " " << c.size);
        makeSectorPad(c.sizeCount, strip.get());
        handleSize_->setValue(c.size);
        sector->draw(context());
        // Each image is one pixel larger than the one before it, starting from the base size of 6.
        const int side = 6 + c.image;
        // Centred on the handle's place straight below, 40 pixels out.
        const int left = 150 - side / 2;
        EXPECT_EQ(boundsOf(kPadRect, colours[c.image]),
                  CRect(left, 150 - side / 2, left + side, 150 - side / 2 + side));
    }
}

TEST_F(SectorPadTest, WithoutSectorBitmapOrItsLaterMembersShowsNoSector) {
    // Only angle and distance: the handle at its base size, no sector.
    sector = add(new CSectorPad(kPadRect, &listener, 4,
                                {.pad = {.look = {.background = background.get()},
                                         .innerRadius = 10,
                                         .outerRadius = 40,
                                         .handleWidth = 6,
                                         .handleHeight = 6},
                                 .sectorBitmap = sectorImage.get(),
                                 .sizeCount = 3}));
    // The sector pad accepts a list that ends after two members, and must not read the size or
    // width from beyond its end.
    distance = addMember(sector, 1, 1.0f);
    angle = addMember(sector, 0, 0.0f);
    sector->draw(context());
    EXPECT_EQ(sectorPixels(), 0);
    EXPECT_EQ(boundsOf(kPadRect, kDot), CRect(147, 147, 153, 153)) << "the dot at its base size";

    auto* bare = add(new CSectorPad(kPadRect, &listener, 4,
                                    {.pad = {.look = {.background = background.get()},
                                             .innerRadius = 10,
                                             .outerRadius = 40,
                                             .handleWidth = 6,
                                             .handleHeight = 6},
                                     .sizeCount = 3}));
    // With the width member at 1 a sector bitmap would fill the pad, so finding no sector pixels
    // shows that the missing bitmap is tolerated.
    for (long tag : {3, 2, 1, 0}) addMember(bare, tag, 1.0f);
    bare->draw(context());
    EXPECT_EQ(sectorPixels(), 0);
    press(bare, CPoint(150, 140), os::kButtonLeft);
    // The press moves angle and distance from 1 to 0 and 2/3. The size and width members hear
    // nothing, since the pointer does not set them.
    EXPECT_EQ(listener.calls.size(), 2u) << "angle and distance";
}

}  // namespace
}  // namespace controls_test
