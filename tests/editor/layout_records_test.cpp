// The record builders put each named field into the word its kind's factory row reads.
#include <gtest/gtest.h>

#include "editor/layout_records.h"

namespace {

// Fills the builders' named fields and compares the flat records that come out, so the checks end
// at the numbers and no control is built. Records that two or more kinds have in common fields for
// come first, then the two text displays, then a table of cases for pads, keyboard, knob, lamp,
// faders and step switch. The records held in constexpr variables also prove that those builders
// run at compile time: a builder that stops being a constant expression breaks the build, not a
// test.
TEST(LayoutRecords, EveryRecordStartsWithItsKindAreaAndTheFineStepRuleAt100Steps) {
    constexpr ControlSpec r = toggleSwitchRecord({.tag = -3,
                                                  .area = {1, 2, -30, 40},
                                                  .background = 5,
                                                  .altBackground = 6,
                                                  .styleFlags = 0x40,
                                                  .binding = {.initialValue = 0.5f}});
    EXPECT_EQ(r.kind, 10);
    EXPECT_EQ(r.tag, -3);
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 2);
    // A negative width passes through unchanged; the builder does not turn the rectangle round,
    // which is left to the factory.
    EXPECT_EQ(r.width, -30);
    EXPECT_EQ(r.height, 40);
    EXPECT_EQ(r.background, 5);
    EXPECT_EQ(r.altBackground, 6);
    EXPECT_EQ(r.styleFlags, 0x40u);
    // The binding names only an initial value, so rule 0 and the 100 steps below come from the
    // binding's defaults.
    EXPECT_EQ(r.stepFunctionIndex, 0);
    EXPECT_EQ(r.keySteps, 100.0f);
    EXPECT_EQ(r.initialValue, 0.5f);
    // A toggle has no word of its own to fill, and it names no handle bitmap, so both must stay at
    // zero.
    EXPECT_EQ(r.word1, 0);
    EXPECT_EQ(r.handleBitmap, 0);

    // One builder serves the member kinds, so the kind is an argument here. The braces give kind,
    // group number, tag and binding in that order, and a member takes no area.
    constexpr ControlSpec member = memberRecord(
        {ControlKind::SectorPadMember, 7, 12, {.stepRule = KeyStepRule::ShrinkingSteps}});
    EXPECT_EQ(member.kind, 18);
    // The group number lands in word1, where the group records hold theirs too; the two must match
    // for a member to find its group.
    EXPECT_EQ(member.word1, 7);
    EXPECT_EQ(member.tag, 12);
    // ShrinkingSteps must keep the value 8, as the enum's number is used directly as the index
    // into the step function table.
    EXPECT_EQ(member.stepFunctionIndex, 8);
    // With no area given the size stays zero.
    EXPECT_EQ(member.width, 0);
}

TEST(LayoutRecords, DisplaysTakeFontAlignmentFormatScaleAndColoursInTheirWords) {
    constexpr ControlSpec value = valueDisplayRecord({.tag = 1,
                                                      .area = {0, 0, 22, 12},
                                                      .extraBitmap = 4,
                                                      .font = 3,
                                                      .fontSize = 10,
                                                      .alignment = TextAlignment::Right,
                                                      .converter = Converter::KiloHundredths,
                                                      .displayScale = 100,
                                                      .displayOffset = -5,
                                                      .backgroundColour = {1, 2, 3},
                                                      .highlightColour = {4, 5, 6},
                                                      .textColour = {7, 8, 9}});
    EXPECT_EQ(value.kind, 2);
    EXPECT_EQ(value.extraBitmap, 4);
    // Gathering the nine fields in an array lets the loop compare them by position and name the
    // word that differs.
    const int32_t valueWords[] = {value.word1, value.word2, value.word3, value.word4,
                                  value.word5, value.word6, value.word7, value.word8,
                                  value.word9};
    // In order: font, size, alignment, converter, scale, offset and three colours. A colour is
    // packed with its first component in the lowest byte, so {1, 2, 3} becomes 1 + 2 * 256 + 3 *
    // 65536 = 0x030201.
    const int32_t expectedValueWords[] = {3, 10, 2, 17, 100, -5, 0x030201, 0x060504, 0x090807};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(valueWords[i], expectedValueWords[i]) << "word" << i + 1;

    constexpr ControlSpec unformatted = valueDisplayRecord({.tag = 1, .area = {0, 0, 22, 12}});
    // Leaving the converter out has to give -1 and not 0, because 0 is the number of a real
    // converter.
    EXPECT_EQ(unformatted.word4, -1);

    constexpr ControlSpec menu = menuDisplayRecord({.tag = 2,
                                                    .area = {0, 0, 60, 14},
                                                    .font = 5,
                                                    .fontSize = 11,
                                                    .alignment = TextAlignment::Centred,
                                                    .backgroundColour = {1, 2, 3},
                                                    .highlightColour = {4, 5, 6},
                                                    .textColour = {7, 8, 9}});
    EXPECT_EQ(menu.kind, 12);
    const int32_t menuWords[] = {menu.word1, menu.word2, menu.word3, menu.word4,
                                 menu.word5, menu.word6, menu.word7};
    // The first word is the menu list number, left at its default 0, which pushes font, size and
    // alignment one word further than in a value display. With no converter, scale or offset, the
    // colours follow at once in words 5 to 7.
    const int32_t expectedMenuWords[] = {0, 5, 11, 1, 0x030201, 0x060504, 0x090807};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(menuWords[i], expectedMenuWords[i]) << "word" << i + 1;
}

TEST(LayoutRecords, PadsAndKeyboardTakeTheirMeasuresInTheirWords) {
    // Ties one built record to the kind and the words it must hold. All ten words are listed,
    // trailing zeros included, so a builder that writes into a word its kind does not use fails as
    // well.
    struct Case {
        const char* name;
        ControlSpec record;
        int32_t kind;
        int32_t words[10];
    };
    // Neighbouring words differ in each case until the zeros begin, so two swapped fields show up.
    // The order of the words is not always that of the named fields: the keyboard names its octave
    // count before its heights, yet the count goes into word4. The sector pad's handles number 21
    // appears in none of the ten words, and the step switch leaves word1 at zero.
    const Case cases[] = {
        {"sector pad",
         sectorPadRecord({.tag = 0,
                          .area = {0, 0, 86, 86},
                          .group = 3,
                          .handles = 21,
                          .sector = 20,
                          .altSector = 19,
                          .innerRadius = 6,
                          .outerRadius = 34,
                          .centreOffset = {1, 2},
                          .handleWidth = 8,
                          .handleHeight = 9,
                          .sizeCount = 5}),
         17,
         {3, 6, 34, 1, 2, 20, 19, 8, 9, 5}},
        {"polar pad",
         polarPadRecord({.tag = 0,
                         .area = {0, 0, 86, 86},
                         .group = 2,
                         .innerRadius = 6,
                         .outerRadius = 34,
                         .centreOffset = {1, 2},
                         .handleWidth = 12,
                         .handleHeight = 13}),
         15,
         {2, 6, 34, 1, 2, 12, 13, 0, 0, 0}},
        {"xy pad",
         xyPadRecord({.tag = 0,
                      .area = {0, 0, 164, 86},
                      .group = 1,
                      .topLimit = 3,
                      .bottomLimit = 74,
                      .leftLimit = 4,
                      .rightLimit = 152}),
         13,
         {1, 3, 74, 4, 152, 0, 0, 0, 0, 0}},
        {"note keyboard",
         noteKeyboardRecord({.tag = 0,
                             .area = {0, 0, 154, 56},
                             .group = 4,
                             .octaveCount = 2,
                             .keyboardHeight = 56,
                             .blackKeyHeight = 34}),
         4,
         {4, 56, 34, 2, 0, 0, 0, 0, 0, 0}},
        {"knob",
         rotaryKnobRecord({.tag = 0,
                           .area = {0, 0, 48, 48},
                           .frameCount = 64,
                           .frameHeight = 48,
                           .startAngle = 225,
                           .endAngle = 135}),
         3,
         {64, 48, 225, 135, 0, 0, 0, 0, 0, 0}},
        {"lamp",
         decayingFrameDisplayRecord({.tag = 0,
                                     .area = {0, 0, 28, 28},
                                     .frameCount = 11,
                                     .frameHeight = 28,
                                     .holdTime = 300,
                                     .decayTime = 1000}),
         20,
         {11, 28, 300, 1000, 0, 0, 0, 0, 0, 0}},
        {"across fader",
         horizontalFaderRecord(
             {.tag = 0, .area = {0, 0, 120, 16}, .trackStart = 2, .trackEnd = 106}),
         1,
         {2, 106, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"slider",
         multiSliderRecord(
             {.tag = 0, .area = {0, 0, 150, 24}, .group = 5, .trackStart = 3, .trackEnd = 140}),
         22,
         {5, 3, 140, 0, 0, 0, 0, 0, 0, 0}},
        {"step switch",
         verticalStepSwitchRecord(
             {.tag = 0, .area = {0, 0, 28, 72}, .frameHeight = 72, .positionCount = 3}),
         9,
         {0, 72, 3, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The checks below are shared by all cases, so the trace is what tells which record
        // failed.
        SCOPED_TRACE(c.name);
        const ControlSpec& r = c.record;
        EXPECT_EQ(r.kind, c.kind);
        const int32_t words[] = {r.word1, r.word2, r.word3, r.word4, r.word5,
                                 r.word6, r.word7, r.word8, r.word9, r.word10};
        for (int i = 0; i < 10; ++i) EXPECT_EQ(words[i], c.words[i]) << "word" << i + 1;
    }
}

}  // namespace
