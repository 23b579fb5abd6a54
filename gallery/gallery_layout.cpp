/*
 * Lays out the gallery panel as one constant table of control records, which the editor's layout
 * takes together with its length. Single controls come first, then the group controls, each
 * followed directly by its member records. Records meet through parameter tags: a display carries
 * the tag of the control whose value it shows, as the lamp carries the button's. Positions are
 * absolute panel pixels worked out from the cell grid: a well's centre lies at x = 90 + 180 *
 * column and y = 109 + 120 * row, counting from 0, so the first fader, 16 x 76 at (82, 71), is
 * centred on (90, 109).
 */
#include "gallery/gallery_layout.h"

#include "controls/bar_meter.h"
#include "controls/fader.h"
#include "controls/multi_slider.h"
#include "controls/xy_pad.h"
#include "editor/layout_records.h"
#include "gallery/gallery_parameters.h"

namespace {

// Text in light green on the well's dark blue-grey, brighter while highlighted.
constexpr ControlSpec valueDisplay(int32_t tag, int32_t x, int32_t y) {
    // The caller gives only the tag and the top left corner; size and colours are fixed here. To
    // centre the 60 x 22 field in a well, subtract 30 and 11 from the well's centre: in the third
    // cell of the top row that is (450, 109), which gives the (420, 98) used in the table. The
    // scale of 100 takes a parameter value of 0.5 to 50, so that whole numbers are fine enough to
    // show it.
    return valueDisplayRecord({.tag = tag,
                               .area = {x, y, 60, 22},
                               .fontSize = 15,
                               .alignment = TextAlignment::Centred,
                               .converter = Converter::Whole,
                               .displayScale = 100,
                               .backgroundColour = {16, 20, 26},
                               .highlightColour = {40, 48, 58},
                               .textColour = {140, 220, 120}});
}

// The menu's counterpart of valueDisplay, with the same well colours but amber text, so that a
// field that opens a list can be told from one that shows a number.
constexpr ControlSpec menuDisplay(int32_t tag, int32_t x, int32_t y) {
    // The field is 110 x 22, so the offsets from the well's centre are 55 and 11: the fourth
    // cell's centre (630, 109) gives (575, 98). A change of size here needs new corners in the
    // table.
    return menuDisplayRecord({.tag = tag,
                              .area = {x, y, 110, 22},
                              .menuList = MenuListNumber::Styles,
                              .fontSize = 14,
                              .alignment = TextAlignment::Centred,
                              .backgroundColour = {16, 20, 26},
                              .highlightColour = {40, 48, 58},
                              .textColour = {236, 176, 64}});
}

// The group numbers of the gallery's group controls.
constexpr int32_t kPadGroup = 1;
// A group control and its members must carry the same number, and no two groups may share one,
// since the number is what ties the records together. The polar pad's distance is written before
// its angle, so that the reversed listing starts with the angle, which is also the group control's
// own tag. Its handle stays inside the 86-pixel square: the outer radius of 34 plus half of the
// 12-pixel handle is 40, below the half width of 43.
constexpr int32_t kPolarGroup = 2;
// Four members, written as width, size, distance and angle, so the group lists them as angle,
// distance, size and width. Swapping two records would swap the parameters behind them without any
// complaint from the compiler. The five handle sizes run from 8 to 12 pixels in steps of one, and
// even the largest reaches only 34 + 6 = 40 pixels from the centre.
constexpr int32_t kSectorGroup = 3;
// Three members, written from the third note to the first, so that the group lists the first note
// first. The area's width follows from the keys: 2 octaves of 7 white keys, 11 pixels each, make
// 154.
constexpr int32_t kKeyboardGroup = 4;
// Written from the third handle to the first for the same reason. The track ends at 140 because a
// position is a handle's left edge: 150 pixels of area less the 10 of the handle. The drawing
// origin of 2 centres the 20-pixel handle in the height of 24.
constexpr int32_t kSliderGroup = 5;
// Eight members, an X and a Y for each of the 4 points; a change of the point count needs a
// matching change in the member records. Unlike the keyboard's and the slider's, these are written
// in rising order from X0 to Y3, so the reversed listing runs from Y3 down to X0.
constexpr int32_t kCurveGroup = 6;

using enum ControlKind;

}  // namespace

// Cells of 180 x 120 below a 40-pixel title, four to a row; each control centred in
// its cell's well (164 x 86, 26 pixels below the cell's top).
const ControlSpec GalleryLayoutTable[] = {
    verticalFaderRecord({.tag = kGalleryFader,
                         .area = {82, 71, 16, 76},
                         .track = kGalleryUprightTrack,
                         .altTrack = kGalleryUprightTrackHighlight,
                         .handle = kGalleryUprightHandle,
                         .altHandle = kGalleryUprightHandleHighlight,
                         .trackStart = 2,
                         .trackEnd = 62,
                         .styleFlags = kFaderDragOneAtStart}),
    horizontalFaderRecord({.tag = kGallerySlide,
                           .area = {210, 101, 120, 16},
                           .track = kGalleryAcrossTrack,
                           .altTrack = kGalleryAcrossTrackHighlight,
                           .handle = kGalleryAcrossHandle,
                           .altHandle = kGalleryAcrossHandleHighlight,
                           .trackStart = 2,
                           .trackEnd = 106,
                           .styleFlags = kFaderHorizontalZeroAtStart}),
    valueDisplay(kGalleryFader, 420, 98),
    menuDisplay(kGalleryStyle, 575, 98),
    // From the bottom left through the top to the bottom right.
    rotaryKnobRecord({.tag = kGalleryKnob,
                      .area = {66, 205, 48, 48},
                      .strip = kGalleryKnobStrip,
                      .altStrip = kGalleryKnobHighlight,
                      .frameCount = 64,
                      .frameHeight = 48,
                      .startAngle = 225,
                      .endAngle = 135}),
    horizontalStepSwitchRecord({.tag = kGallerySteps,
                                .area = {210, 217, 120, 24},
                                .strip = kGalleryStepsStrip,
                                .altStrip = kGalleryStepsHighlight,
                                .frameHeight = 24,
                                .positionCount = 5}),
    // Its positions are counted from the bottom.
    verticalStepSwitchRecord({.tag = kGalleryRange,
                              .area = {436, 193, 28, 72},
                              .strip = kGalleryRangeStrip,
                              .altStrip = kGalleryRangeHighlight,
                              .frameHeight = 72,
                              .positionCount = 3}),
    toggleSwitchRecord({.tag = kGalleryToggle,
                        .area = {614, 205, 32, 48},
                        .background = kGalleryToggleBitmap,
                        .altBackground = kGalleryToggleHighlight}),
    momentaryButtonRecord({.tag = kGalleryButton,
                           .area = {58, 333, 64, 32},
                           .frames = kGalleryButtonFrames,
                           .altFrames = kGalleryButtonHighlight,
                           .pressedOffset = 32}),
    // Bars along, from the centre, and upright.
    barMeterRecord({.tag = kGalleryKnob,
                    .area = {196, 326, 120, 10},
                    .unlit = kGalleryBarUnlit,
                    .lit = kGalleryBarLit,
                    .segmentSize = 4,
                    .styleFlags = kBarHorizontal}),
    barMeterRecord({.tag = kGallerySlide,
                    .area = {196, 350, 120, 10},
                    .unlit = kGalleryBarUnlit,
                    .lit = kGalleryBarLit,
                    .segmentSize = 4,
                    .styleFlags = kBarHorizontal | kBarBipolar}),
    barMeterRecord({.tag = kGalleryFader,
                    .area = {332, 312, 12, 72},
                    .unlit = kGalleryColumnUnlit,
                    .lit = kGalleryColumnLit,
                    .segmentSize = 4}),
    // Lit by the button.
    decayingFrameDisplayRecord({.tag = kGalleryButton,
                                .area = {436, 335, 28, 28},
                                .strip = kGalleryLampStrip,
                                .frameCount = 11,
                                .frameHeight = 28,
                                .holdTime = 300,
                                .decayTime = 1000}),
    frameDisplayRecord({.tag = kGalleryRange,
                        .area = {594, 337, 72, 24},
                        .strip = kGalleryLevelStrip,
                        .frameCount = 3,
                        .frameHeight = 24}),

    // Group controls, each followed by its members, which the group lists in reverse
    // order. The XY pad's handle moves over the whole pad.
    xyPadRecord({.tag = kGalleryPadX,
                 .area = {8, 426, 164, 86},
                 .group = kPadGroup,
                 .surface = kGalleryPadSurface,
                 .altSurface = kGalleryPadSurfaceHighlight,
                 .handle = kGalleryPadHandle,
                 .altHandle = kGalleryPadHandleHighlight,
                 .bottomLimit = 74,
                 .rightLimit = 152,
                 .handleTransparent = true,
                 .styleFlags = kXYPadVerticalReversed}),
    memberRecord({XYPadMember, kPadGroup, kGalleryPadX}),
    memberRecord({XYPadMember, kPadGroup, kGalleryPadY}),
    polarPadRecord({.tag = kGalleryAngle,
                    .area = {227, 426, 86, 86},
                    .group = kPolarGroup,
                    .surface = kGalleryPolarSurface,
                    .altSurface = kGalleryPolarSurfaceHighlight,
                    .handle = kGalleryPadHandle,
                    .altHandle = kGalleryPadHandleHighlight,
                    .innerRadius = 6,
                    .outerRadius = 34,
                    .handleWidth = 12,
                    .handleHeight = 12,
                    .handleTransparent = true}),
    memberRecord({PolarPadMember, kPolarGroup, kGalleryDistance}),
    memberRecord({PolarPadMember, kPolarGroup, kGalleryAngle}),
    // Handles of 8 to 12 pixels; the sector shows the glow.
    sectorPadRecord({.tag = kGallerySectorAngle,
                     .area = {407, 426, 86, 86},
                     .group = kSectorGroup,
                     .surface = kGalleryPolarSurface,
                     .altSurface = kGalleryPolarSurfaceHighlight,
                     .handles = kGallerySectorHandles,
                     .altHandles = kGallerySectorHandlesHighlight,
                     .sector = kGallerySectorGlow,
                     .altSector = kGallerySectorGlowHighlight,
                     .innerRadius = 6,
                     .outerRadius = 34,
                     .handleWidth = 8,
                     .handleHeight = 8,
                     .sizeCount = 5,
                     .handleTransparent = true}),
    memberRecord({SectorPadMember, kSectorGroup, kGallerySectorWidth}),
    memberRecord({SectorPadMember, kSectorGroup, kGallerySectorSize}),
    memberRecord({SectorPadMember, kSectorGroup, kGallerySectorDistance}),
    memberRecord({SectorPadMember, kSectorGroup, kGallerySectorAngle}),
    // Keys 11 pixels wide.
    noteKeyboardRecord({.tag = kGalleryNote1,
                        .area = {553, 441, 154, 56},
                        .group = kKeyboardGroup,
                        .keyboard = kGalleryKeyboard,
                        .altKeyboard = kGalleryKeyboardHighlight,
                        .markers = kGalleryKeyMarkers,
                        .altMarkers = kGalleryKeyMarkersHighlight,
                        .octaveCount = 2,
                        .keyboardHeight = 56,
                        .blackKeyHeight = 34}),
    memberRecord({NoteKeyboardMember, kKeyboardGroup, kGalleryNote3}),
    memberRecord({NoteKeyboardMember, kKeyboardGroup, kGalleryNote2}),
    memberRecord({NoteKeyboardMember, kKeyboardGroup, kGalleryNote1}),
    // Three 10 x 20 handles; the list's first handle is the leftmost.
    multiSliderRecord({.tag = kGalleryHandle1,
                       .area = {15, 577, 150, 24},
                       .group = kSliderGroup,
                       .track = kGallerySliderTrack,
                       .altTrack = kGallerySliderTrackHighlight,
                       .handle = kGallerySliderHandle,
                       .altHandle = kGallerySliderHandleHighlight,
                       .trackStart = 0,
                       .trackEnd = 140,
                       .drawOrigin = {0, 2},
                       .styleFlags = kMultiSliderZeroAtStart}),
    memberRecord({MultiSliderMember, kSliderGroup, kGalleryHandle3}),
    memberRecord({MultiSliderMember, kSliderGroup, kGalleryHandle2}),
    memberRecord({MultiSliderMember, kSliderGroup, kGalleryHandle1}),
    // The handles are drawn with white left out.
    curveEditorRecord({.tag = kGalleryCurveX0,
                       .area = {188, 546, 164, 86},
                       .group = kCurveGroup,
                       .sheet = kGalleryCurveSheet,
                       .altSheet = kGalleryCurveSheetHighlight,
                       .handle = kGalleryCurveHandle,
                       .altHandle = kGalleryCurveHandleHighlight,
                       .pointCount = 4,
                       .transparent = true}),
    memberRecord({CurveMember, kCurveGroup, kGalleryCurveX0}),
    memberRecord({CurveMember, kCurveGroup, kGalleryCurveY0}),
    memberRecord({CurveMember, kCurveGroup, kGalleryCurveX1}),
    memberRecord({CurveMember, kCurveGroup, kGalleryCurveY1}),
    memberRecord({CurveMember, kCurveGroup, kGalleryCurveX2}),
    memberRecord({CurveMember, kCurveGroup, kGalleryCurveY2}),
    memberRecord({CurveMember, kCurveGroup, kGalleryCurveX3}),
    memberRecord({CurveMember, kCurveGroup, kGalleryCurveY3}),
};
// Taken from the table itself, so that adding or removing a record needs no second edit; as it
// stands, 14 single controls, 6 group controls and 22 members make 42. It has to be computed in
// this file, where the array's full size is known. Being a compile-time constant, it is set before
// any start-up code runs, so kGalleryLayout, built from it in another file, cannot see it as zero.
const int kGalleryRecordCount = int(sizeof GalleryLayoutTable / sizeof GalleryLayoutTable[0]);
