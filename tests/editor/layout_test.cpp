// The plug-in's layout table and the factory that turns records into controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <typeinfo>
#include <vector>

#include "controls/fader.h"
#include "controls/menu_display.h"
#include "controls/value_display.h"
#include "editor/control_factory.h"
#include "editor/control_layout.h"
#include "editor/key_steps.h"
#include "editor/style_table.h"
#include "editor/value_converters.h"
#include "platform/gui/bitmap.h"
#include "tests/editor/editor_test_support.h"
#include "tests/editor/factory_fixture.h"

namespace {

using editor_test::FactoryTest;
using editor_test::probeRecord;

// Pins down the shipped layout and the rules by which the factory reads a record. The first two
// tests look only at the tables; those on the fixture pass records to build, which hands back the
// control at the given index as the wanted class, and compare it with the fixture's own bitmaps
// and listener. Several start from a shipped record and change a few fields, so that only those
// can explain a difference. In the layout, records 2n and 2n + 1 are the fader and the display of
// parameter n: records 4 and 5 both carry tag 2.
TEST(ControlLayoutTable, IsAFaderAndADisplayPerParameterInOrder) {
    for (int i = 0; i < kControlCount; ++i) {
        const ControlSpec& r = ControlLayoutTable[i];
        EXPECT_EQ(r.kind, i % 2 == 0 ? 0 : 2) << i;
        EXPECT_EQ(r.tag, i / 2) << i;
        // The indexes that the factory and the binding look up without testing.
        EXPECT_LT(r.stepFunctionIndex, kKeyStepCount) << i;
        // Only in a display record is word4 a converter number, so faders are left out. The bound
        // is one-sided, which lets through -1, the number for no converter.
        if (r.kind == 2) {
            EXPECT_LT(r.word4, kConverterCount) << i;
        }
    }
}

TEST(StyleTable, ListZeroOffersTheTwelveStyles) {
    // An assert, so that entry 0 is read only when the table has the expected size.
    ASSERT_EQ(kMenuListCount, 1);
    // Compares addresses: the menu list must point at the style table itself, not at a copy.
    EXPECT_EQ(MenuListTable[0].entries, StyleTable);
    EXPECT_EQ(MenuListTable[0].entryCount, 12);
    EXPECT_EQ(MenuListTable[0].valueCount, 12);
    EXPECT_STREQ(StyleTable[9].name, "Drum+Bass");
    // Style numbers count from one while the table counts from zero, so the entry at index 9
    // carries number 10.
    for (int i = 0; i < kStyleCount; ++i) EXPECT_EQ(StyleTable[i].number, i + 1);
}

TEST_F(FactoryTest, BuildsThePluginLayoutWithItsFieldsInPlace) {
    // Where every control of the editor lies, and each fader's track and bitmap.
    struct Fader {
        // The track is a bitmap number; start and end are absolute y positions, with the record's
        // y already added.
        CRect rect;
        int track;
        int start;
        int end;
    };
    // These are written out instead of being worked out from the table, so moving a control in the
    // layout means changing them too. The first fader has its top at 52 and track offsets 5 and
    // 149, which gives 57 and 201.
    const Fader faders[] = {
        {CRect(111, 52, 127, 225), 2, 57, 201}, {CRect(139, 52, 155, 225), 3, 57, 201},
        {CRect(169, 54, 185, 218), 4, 59, 194}, {CRect(198, 55, 214, 205), 5, 59, 182},
        {CRect(229, 98, 245, 224), 6, 100, 200},
    };
    // Each display is 22 by 12 and centred on its fader: the first fader spans 111 to 127 and its
    // display 108 to 130, both with their middle at 119.
    const CRect displays[] = {
        CRect(108, 230, 130, 242), CRect(136, 230, 158, 242), CRect(166, 222, 188, 234),
        CRect(195, 210, 217, 222), CRect(226, 230, 248, 242),
    };
    const std::vector<ControlSpec> layout(ControlLayoutTable, ControlLayoutTable + kControlCount);
    for (int tag = 0; tag < 5; ++tag) {
        SCOPED_TRACE(tag);
        auto* fader = build<CVerticalFader>(layout, 2 * tag);
        // Stops the test before the pointer is used if the record gave no control of this class.
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->size, faders[tag].rect);
        EXPECT_EQ(fader->getTag(), tag);
        EXPECT_EQ(fader->getListener(), &listener);
        EXPECT_EQ(fader->getBackground(), bitmaps[faders[tag].track]);
        // The five faders differ in their track bitmap but share handle bitmap 7.
        EXPECT_EQ(fader->getHandleBitmap(), bitmaps[7]);
        EXPECT_EQ(fader->getAltBackground(), nullptr);
        EXPECT_EQ(fader->getAltHandleBitmap(), nullptr);
        EXPECT_EQ(fader->getDrawOrigin(), CPoint(1, 0));
        EXPECT_EQ(fader->getStyleFlags(), 0x40u);
        EXPECT_FLOAT_EQ(fader->getKeySteps(), 100.0f);
        EXPECT_EQ(fader->getStartPosition(), faders[tag].start);
        EXPECT_EQ(fader->getEndPosition(), faders[tag].end);

        auto* display = build<CValueDisplay>(layout, 2 * tag + 1);
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->size, displays[tag]);
        EXPECT_EQ(display->getTag(), tag);
        EXPECT_EQ(display->getBackground(), nullptr);
        EXPECT_EQ(display->getFontId(), 0);
        EXPECT_EQ(display->getFontSize(), 10);
        // Alignment 1 is the number the record builders write for centred text.
        EXPECT_EQ(display->getAlignment(), 1);
        EXPECT_EQ(display->getBackgroundColour(), makeColor(99, 127, 34));
        EXPECT_EQ(display->getHighlightColour(), makeColor(154, 199, 54));
        EXPECT_EQ(display->getTextColour(), makeColor(0, 0, 0));
        // A colour word carries three components, so the fourth byte of the colour has to come out
        // as zero.
        EXPECT_EQ(display->getBackgroundColour().unused, 0);
        EXPECT_EQ(display->getDisplayScale(), 100);
        EXPECT_EQ(display->getDisplayOffset(), 0);
        // Compares table entries, so the display must hold the very converter that number 2
        // selects.
        EXPECT_EQ(display->getConverter(), ConverterTable[2]);
    }
}

// A negative size means that the area extends left or up from the record's point. The rectangle is
// put in order, but the track offsets still count from the point as written.
TEST_F(FactoryTest, NegativeSizesGiveTheMirroredRectangleAndTheSameTrack) {
    ControlSpec mirrored = ControlLayoutTable[0];
    // Moves the point to the opposite corner before the sizes change sign, so both records cover
    // the same area. Vertically, 52 with height 173 becomes 225 with height -173.
    mirrored.x += mirrored.width;
    mirrored.y += mirrored.height;
    mirrored.width = -mirrored.width;
    mirrored.height = -mirrored.height;
    ControlSpec horizontal = ControlLayoutTable[0];
    horizontal.kind = 1;
    horizontal.x = 40;
    horizontal.width = -30;
    auto* original = build<CVerticalFader>({ControlLayoutTable[0]}, 0);
    auto* flipped = build<CVerticalFader>({mirrored}, 0);
    auto* across = build<CHorizontalFader>({horizontal}, 0);
    ASSERT_TRUE(original && flipped && across);
    EXPECT_EQ(flipped->size, original->size);
    EXPECT_EQ(flipped->mouseableArea, original->mouseableArea);
    // Measured from the record's y, not from the top of the rectangle: 225 + 5 = 230, where the
    // unmirrored fader has 57.
    EXPECT_EQ(flipped->getStartPosition(), mirrored.y + 5);
    EXPECT_EQ(flipped->getEndPosition(), mirrored.y + 149);
    // From x 40 with width -30 the area runs from 10 to 40; y and height are untouched.
    EXPECT_EQ(across->size, CRect(10, 52, 40, 225));
    // The same offset of 5 is now added to x: 40 + 5.
    EXPECT_EQ(across->getStartPosition(), 45);  // along x
}

TEST_F(FactoryTest, BitmapNumberZeroAndConverterMinusOneGiveNone) {
    ControlSpec display = ControlLayoutTable[1];
    // The two kinds of number mark "none" differently: -1 for a converter, as 0 is a real one, and
    // 0 for a bitmap.
    display.word4 = -1;
    display.background = 0;
    // A number that does exist, to show that the lookup still works beside the ones that give
    // nothing.
    display.altBackground = 3;
    display.extraBitmap = 0;
    auto* built = build<CValueDisplay>({display}, 0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getConverter(), nullptr);
    EXPECT_EQ(built->getBackground(), nullptr);
    EXPECT_EQ(built->getAltBackground(), bitmaps[3]);
    EXPECT_EQ(built->getExtraBitmap(), nullptr);
}

TEST_F(FactoryTest, MenuDisplayTakesItsListAndSettersFromItsWords) {
    ControlSpec menu{};
    menu.kind = 12;
    menu.tag = -1;
    menu.x = 10;
    menu.y = 20;
    menu.width = 60;
    menu.height = 14;
    menu.extraBitmap = 4;
    menu.drawOrigin = {2, 1};
    // List 0 is a valid choice, unlike bitmap 0, so a record left at zero gets the first list. The
    // next words are font, size, alignment and three colours, all different so that a mix-up
    // shows.
    menu.word1 = 0;
    menu.word2 = 5;
    menu.word3 = 11;
    menu.word4 = 2;
    menu.word5 = colourWord(1, 2, 3);
    menu.word6 = colourWord(4, 5, 6);
    menu.word7 = colourWord(7, 8, 9);
    auto* built = build<CMenuDisplay>({menu}, 0);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->getMenuList(), &MenuListTable[0]);
    EXPECT_EQ(built->getExtraBitmap(), bitmaps[4]);
    EXPECT_EQ(built->getFontId(), 5);
    EXPECT_EQ(built->getFontSize(), 11);
    EXPECT_EQ(built->getAlignment(), 2);
    EXPECT_EQ(built->getBackgroundColour(), makeColor(1, 2, 3));
    EXPECT_EQ(built->getHighlightColour(), makeColor(4, 5, 6));
    EXPECT_EQ(built->getTextColour(), makeColor(7, 8, 9));
    EXPECT_EQ(built->getDrawOrigin(), CPoint(2, 1));
    // A menu record has no word for a converter, so none may be set from one of the others.
    EXPECT_EQ(built->getConverter(), nullptr);
}

TEST_F(FactoryTest, ConverterAndMenuListNumbersOutsideTheirTablesGiveNone) {
    struct Case {
        int32_t number;
        bool inTable;
    };
    // 17 and 18 lie on either side of the table's end. The extreme values catch a range test that
    // looks at one side only or overflows.
    const Case converters[] = {{0, true}, {17, true}, {-1, false}, {18, false},
                               {-2, false}, {INT32_MAX, false}, {INT32_MIN, false}};
    for (const Case& c : converters) {
        ControlSpec display = ControlLayoutTable[1];
        display.word4 = c.number;
        auto* built = build<CValueDisplay>({display}, 0);
        ASSERT_NE(built, nullptr);
        // The table is indexed only when the number lies inside it, so the check itself never
        // reads out of bounds. The display exists in every case: a bad number costs it the
        // converter, not its life.
        EXPECT_EQ(built->getConverter(), c.inTable ? ConverterTable[c.number] : nullptr) << c.number;
    }
    // There is a single list, so 1 is already outside.
    const Case lists[] = {{0, true}, {1, false}, {-1, false}, {INT32_MAX, false}, {INT32_MIN, false}};
    for (const Case& c : lists) {
        ControlSpec menu = probeRecord(-1, 0, 0, 60, 14);
        menu.kind = 12;
        menu.word1 = c.number;
        auto* built = build<CMenuDisplay>({menu}, 0);
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->getMenuList(), c.inTable ? &MenuListTable[c.number] : nullptr) << c.number;
    }
}

TEST_F(FactoryTest, KindsOutsideTheLibraryAndMembersWithoutTheirGroupYieldNothing) {
    // -1 and 24 lie just outside the kinds 0 to 23. The kinds from 5 on are members, and with one
    // record in the layout there is no group for them to join.
    for (int32_t kind : {-1, 24, 100, 1000, 5, 7, 14, 16, 18, 23}) {
        ControlSpec record = probeRecord(0, 0, 0, 10, 10);
        record.kind = kind;
        EXPECT_EQ(build<CPluginControl>({record}, 0), nullptr) << kind;
    }
}

TEST(FactoryTable, NamesTheDisplayOnlyKindsAndEveryMembersGroupKind) {
    // Expected content of one factory row. Because -1 stands for "not a member", it can be
    // compared with a real kind number in the same column.
    struct Row {
        int32_t kind;
        bool displaysOnly;
        int32_t groupKind;  // -1: not a member
    };
    const Row rows[] = {
        {0, false, -1},  {1, false, -1},  {2, false, -1},  {3, false, -1},  {4, false, -1},
        {5, false, 4},   {6, false, -1},  {7, false, 6},   {8, false, -1},  {9, false, -1},
        {10, false, -1}, {11, false, -1}, {12, false, -1}, {13, false, -1}, {14, false, 13},
        {15, false, -1}, {16, false, 15}, {17, false, -1}, {18, false, 17}, {19, true, -1},
        {20, true, -1},  {21, true, -1},  {22, false, -1}, {23, false, 22},
    };
    // The loop reads 24 rows, so a different count must end the test first.
    ASSERT_EQ(kFactoryRowCount, 24);
    for (int i = 0; i < 24; ++i) {
        const FactoryRow& row = FactoryTable[i];
        // Also fixes the order: each row stands at the index equal to its kind.
        EXPECT_EQ(int32_t(row.kind), rows[i].kind) << i;
        EXPECT_EQ(row.displaysOnly, rows[i].displaysOnly) << i;
        // A row that is no member has nothing in memberOf, so it is tested before it is read.
        EXPECT_EQ(row.memberOf ? int32_t(*row.memberOf) : -1, rows[i].groupKind) << i;
    }
}

TEST_F(FactoryTest, DisplayOnlyRowsBuildWithoutTheListener) {
    struct Case {
        bool displaysOnly;
        bool listened;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        ControlSpec record = probeRecord(0, 0, 0, 10, 10);
        record.kind = 19;
        // A table of one row takes the place of the product's. Both passes use the same kind and
        // builder, so only the flag can account for a listener being there or not.
        const FactoryRow rows[] = {{ControlKind(19),
                                    [](const FactoryInput& in) -> CPluginControl* {
                                        return new editor_test::CProbeControl(in);
                                    },
                                    c.displaysOnly}};
        auto* control = build<CPluginControl>({record}, 0, rows, 1);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->getListener(), c.listened ? &listener : nullptr) << c.displaysOnly;
    }
}

}  // namespace
