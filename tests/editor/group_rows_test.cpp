// The factory rows of the group controls: the pads, the keyboard, the multi-handle
// slider and the curve take each record field as the constructor argument it names.
#include <gtest/gtest.h>

#include <vector>

#include "controls/curve_editor.h"
#include "controls/multi_slider.h"
#include "controls/note_keyboard.h"
#include "controls/polar_pad.h"
#include "controls/sector_pad.h"
#include "controls/xy_pad.h"
#include "tests/editor/factory_fixture.h"

namespace {

using editor_test::FactoryTest;

// A record of the kind at (10, 20), 200 x 100, tag 2, bitmaps 1..4 in the four bitmap
// fields and 7 as the extra one, words 1..10 holding 101..110. The fixture's bitmap n
// is 16 wide and 21 + n tall.
ControlSpec record(int32_t kind) {
    // Value-initialised, so a field not set below starts at its default rather than holding
    // leftover memory.
    ControlSpec r{};
    r.kind = kind;
    r.tag = 2;
    r.x = 10;
    r.y = 20;
    r.width = 200;
    r.height = 100;
    r.background = 1;
    r.altBackground = 2;
    r.handleBitmap = 3;
    r.altHandleBitmap = 4;
    r.extraBitmap = 7;
    // The four coordinates all differ, so a row that swaps the offset with the origin, or x with
    // y, fails a test.
    r.bitmapOffset = {5, 6};
    r.drawOrigin = {7, 8};
    r.transparent = 1;
    r.handleTransparent = 1;
    r.keySteps = 50.0f;
    r.stepArgument = 0x3F800000u;
    // The loop below writes all ten words through this one pointer, so word1 to word10 must stay
    // consecutive int32_t members in that order. Word n then holds 100 + n, which lets an expected
    // value name its source: 104 came from word4.
    int32_t* words = &r.word1;
    for (int i = 0; i < 10; ++i) words[i] = 101 + i;
    r.styleFlags = 0x50;
    return r;
}

// Adds to the fixture the checks that hold for each kind tested here. It compares bitmaps by
// pointer, so a control must hold the fixture's own bitmap, not a copy.
class GroupRowsTest : public FactoryTest {
protected:
    // The fields every group row passes on as they are.
    void expectCommonFields(const CPluginControl* control) {
        // The record gives a position and a size, the control keeps edges: right is 10 + 200,
        // bottom 20 + 100.
        EXPECT_EQ(control->size, CRect(10, 20, 210, 120));
        EXPECT_EQ(control->getTag(), 2);
        EXPECT_EQ(control->getListener(), &listener);
        EXPECT_EQ(control->getBackground(), bitmaps[1]);
        EXPECT_EQ(control->getAltBackground(), bitmaps[2]);
        EXPECT_EQ(control->getHandleBitmap(), bitmaps[3]);
        EXPECT_EQ(control->getAltHandleBitmap(), bitmaps[4]);
        // The record names bitmap 7 as its extra one, so null shows that these rows leave that
        // field out.
        EXPECT_EQ(control->getExtraBitmap(), nullptr);
    }
};

TEST_F(GroupRowsTest, Kind4IsANoteKeyboardWithOctavesAndHeightsFromWords4_2_3) {
    ControlSpec r = record(4);
    // Left alone, word4 would ask for 104 octaves. Words 2 and 3 keep 102 and 103 for the two
    // heights.
    r.word4 = 1;
    auto* keyboard = build<CNoteKeyboard>({r}, 0);
    // build returns null both when no control was made and when its class is another one, so this
    // must stop the test before the pointer is used.
    ASSERT_NE(keyboard, nullptr);
    expectCommonFields(keyboard);
    EXPECT_EQ(keyboard->getOctaveCount(), 1);
    EXPECT_EQ(keyboard->getKeyboardHeight(), 102);
    EXPECT_EQ(keyboard->getBlackKeyHeight(), 103);
    EXPECT_EQ(keyboard->getDrawOrigin(), CPoint(7, 8));
    // From here on the record holds non-zero values, such as offset (5, 6) and 50 key steps, so
    // the zeros show that the keyboard row does not pass these fields on.
    EXPECT_EQ(keyboard->getBitmapOffset(), CPoint(0, 0));
    EXPECT_FALSE(keyboard->getTransparentDrawing());
    EXPECT_FALSE(keyboard->getHandleTransparent());
    EXPECT_EQ(keyboard->getStyleFlags(), 0u);
    EXPECT_FLOAT_EQ(keyboard->getKeySteps(), 0.0f);
}

TEST_F(GroupRowsTest, Kind6IsACurveWithItsPointCountFromWord2) {
    ControlSpec r = record(6);
    r.word2 = 4;
    auto* curve = build<CCurveEditor>({r}, 0);
    ASSERT_NE(curve, nullptr);
    expectCommonFields(curve);
    EXPECT_EQ(curve->getPointCount(), 4);
    EXPECT_EQ(curve->getGroupNumber(), 101);
    // Both transparency fields are 1 in the record; the curve takes the first and ignores the
    // handle's.
    EXPECT_TRUE(curve->getTransparentDrawing());
    EXPECT_FALSE(curve->getHandleTransparent());
    // Background 16 x 22 and handle 16 x 24: a handle taller than its area still has
    // one position.
    EXPECT_EQ(curve->getXPositions(), 1);
    // The bitmaps are 21 + n tall, so the height left over is 22 - 24 = -2, while the width leaves
    // 16 - 16 = 0. Both must count as one position.
    EXPECT_EQ(curve->getYPositions(), 1);
    EXPECT_EQ(curve->getStyleFlags(), 0u);
}

TEST_F(GroupRowsTest, CurveMembersFollowTheirCurve) {
    ControlSpec curveRecord = record(6);
    curveRecord.word1 = 9;
    curveRecord.word2 = 3;
    curveRecord.tag = 0;
    ControlSpec y0 = record(7);
    // The same number as the curve's word1, which the curve reports as its group number.
    y0.word1 = 9;
    y0.tag = 1;
    // buildAll stores each control before it builds the next, so the curve is already in the
    // context's list when the factory reaches its member.
    const std::vector<CPluginControl*> c = buildAll({curveRecord, y0}, FactoryTable,
                                                    kFactoryRowCount);
    auto* curve = dynamic_cast<CCurveEditor*>(c[0]);
    ASSERT_TRUE(curve && c[1]);
    c[1]->setValue(1.0f);
    EXPECT_EQ(curve->getPixelPosition(0), CPoint(0, 0)) << "point 0 at the top";
}

TEST_F(GroupRowsTest, Kind13IsAnXYPadWithItsLimitsFromWords2To5) {
    auto* pad = build<CXYPad>({record(13)}, 0);
    ASSERT_NE(pad, nullptr);
    expectCommonFields(pad);
    // The vertical pair comes first: words 2 and 3 are top and bottom, words 4 and 5 left and
    // right.
    EXPECT_EQ(pad->getTopLimit(), 102);
    EXPECT_EQ(pad->getBottomLimit(), 103);
    EXPECT_EQ(pad->getLeftLimit(), 104);
    EXPECT_EQ(pad->getRightLimit(), 105);
    EXPECT_EQ(pad->getHandleWidth(), 16) << "the handle bitmap's size";
    EXPECT_EQ(pad->getHandleHeight(), 24);
    EXPECT_TRUE(pad->getTransparentDrawing());
    EXPECT_TRUE(pad->getHandleTransparent());
    EXPECT_EQ(pad->getStyleFlags(), 0x50u);
    EXPECT_FLOAT_EQ(pad->getKeySteps(), 0.0f);
}

TEST_F(GroupRowsTest, Kinds15And17ArePolarAndSectorPads) {
    auto* polar = build<CPolarPad>({record(15)}, 0);
    ASSERT_NE(polar, nullptr);
    expectCommonFields(polar);
    EXPECT_EQ(polar->getCentreOffset(), CPoint(104, 105));
    EXPECT_EQ(polar->getInnerRadius(), 102);
    EXPECT_EQ(polar->getOuterRadius(), 103);
    // Unlike the XY pad, the handle size comes from words 6 and 7 and not from the 16 x 24 handle
    // bitmap.
    EXPECT_EQ(polar->getPadHandleWidth(), 106);
    EXPECT_EQ(polar->getPadHandleHeight(), 107);
    EXPECT_TRUE(polar->getHandleTransparent());
    EXPECT_FALSE(polar->getTransparentDrawing()) << "never drawn transparently";
    EXPECT_EQ(polar->getStyleFlags(), 0x50u);

    ControlSpec sectorRecord = record(17);
    // For this kind words 6 and 7 are bitmap numbers, and 106 and 107 would name no bitmap. The
    // handle size moves to words 8 and 9.
    sectorRecord.word6 = 5;
    sectorRecord.word7 = 6;
    sectorRecord.word10 = 4;
    auto* sector = build<CSectorPad>({sectorRecord}, 0);
    ASSERT_NE(sector, nullptr);
    expectCommonFields(sector);
    EXPECT_EQ(sector->getCentreOffset(), CPoint(104, 105));
    EXPECT_EQ(sector->getPadHandleWidth(), 108);
    EXPECT_EQ(sector->getPadHandleHeight(), 109);
    EXPECT_EQ(sector->getSectorBitmap(), bitmaps[5]);
    EXPECT_EQ(sector->getAltSectorBitmap(), bitmaps[6]);
    EXPECT_EQ(sector->getSizeCount(), 4);
    // One reference is the fixture's own, from creating the bitmap. Its destructor releases the
    // controls first and its bitmaps after them.
    EXPECT_EQ(bitmaps[5]->referenceCount(), 2) << "the pad holds its sector bitmap";

    // Sector bitmap numbers outside the editor's bitmaps give none.
    sectorRecord.word6 = 8;
    // One number above the range and one below zero, so both bounds are checked.
    sectorRecord.word7 = -3;
    auto* bare = build<CSectorPad>({sectorRecord}, 0);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->getSectorBitmap(), nullptr);
    EXPECT_EQ(bare->getAltSectorBitmap(), nullptr);
}

TEST_F(GroupRowsTest, Kind22IsAMultiSliderWithItsTrackFromWords2And3) {
    auto* slider = build<CMultiSlider>({record(22)}, 0);
    ASSERT_NE(slider, nullptr);
    expectCommonFields(slider);
    EXPECT_EQ(slider->getTrackStart(), 102);
    EXPECT_EQ(slider->getTrackEnd(), 103);
    EXPECT_EQ(slider->getHandleWidth(), 16);
    EXPECT_EQ(slider->getHandleHeight(), 24);
    EXPECT_EQ(slider->getControlSize(), CPoint(200, 100));
    // This row passes on the offset, the style flags and the key steps that the keyboard row
    // leaves at zero.
    EXPECT_EQ(slider->getBitmapOffset(), CPoint(5, 6));
    EXPECT_EQ(slider->getDrawOrigin(), CPoint(7, 8));
    EXPECT_TRUE(slider->getTransparentDrawing());
    EXPECT_TRUE(slider->getHandleTransparent());
    EXPECT_EQ(slider->getStyleFlags(), 0x50u);
    EXPECT_FLOAT_EQ(slider->getKeySteps(), 50.0f);
    // Compared as a whole unsigned number: the argument must arrive unconverted.
    EXPECT_EQ(slider->getStepArgument(), 0x3F800000u);
}

}  // namespace
