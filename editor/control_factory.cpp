/*
 * Turns one layout record into one control. buildControl finds the table row for the record's
 * kind, gathers the context, the record, its normalised rectangle and the listener into a
 * FactoryInput, and calls the row's builder, which translates the record's numbered words into
 * that control's settings. The same word means different things to different kinds, so each
 * builder is the sole key to its kind's record. Records must be built in layout order, because a
 * member looks up its group among the controls already built. The result is a new control that
 * nothing here keeps, or null when the kind is unknown or the group is missing.
 */
#include "editor/control_factory.h"

#include "controls/bar_meter.h"
#include "controls/curve_editor.h"
#include "controls/curve_member.h"
#include "controls/fader.h"
#include "controls/frame_display.h"
#include "controls/group_member.h"
#include "controls/menu_display.h"
#include "controls/momentary_button.h"
#include "controls/multi_slider.h"
#include "controls/note_keyboard.h"
#include "controls/polar_pad.h"
#include "controls/rotary_knob.h"
#include "controls/sector_pad.h"
#include "controls/step_switch.h"
#include "controls/toggle_switch.h"
#include "controls/value_display.h"
#include "controls/xy_pad.h"
#include "editor/style_table.h"
#include "editor/value_converters.h"

namespace {

// Lets the builders name a bitmap by its number alone; a number without a bitmap becomes null, and
// the control is still built.
CBitmap* bitmap(const FactoryInput& in, int32_t number) {
    return bitmapFromNumber(in.context, number);
}

// Words and points that measure pixels, held where layoutCoordinate holds edges.
int32_t pixels(int64_t measure) { return layoutCoordinate(measure); }

CPoint point(LayoutPoint p) { return CPoint(pixels(p.x), pixels(p.y)); }

// Everything of a record that the base keeps, for the kinds that read all of it.
ControlSettings fullLook(const FactoryInput& in) {
    // Kinds that ignore some of these fields fill in their own settings instead, so the fields
    // they leave out keep the defaults of ControlSettings whatever the record holds.
    const ControlSpec& r = in.record;
    return {.background = bitmap(in, r.background),
            .altBackground = bitmap(in, r.altBackground),
            .handleBitmap = bitmap(in, r.handleBitmap),
            .altHandleBitmap = bitmap(in, r.altHandleBitmap),
            .bitmapOffset = point(r.bitmapOffset),
            .drawOrigin = point(r.drawOrigin),
            .transparentDrawing = r.transparent != 0,
            .handleTransparent = r.handleTransparent != 0,
            .styleFlags = r.styleFlags,
            .keySteps = r.keySteps,
            .stepArgument = r.stepArgument};
}

// Kinds 0 and 1 differ only in the axis the track ends are measured along.
template <typename Fader>
CPluginControl* buildFader(const FactoryInput& in, int32_t trackOrigin) {
    const ControlSpec& r = in.record;
    // The track ends are stored relative to the control but handed over in the coordinates of the
    // record's own x or y: origin 40 with word1 10 gives 50. The sum is made in 64 bits because
    // two large 32-bit words could overflow before pixels sees them.
    return new Fader(in.rect, in.listener, r.tag,
                     {.startPosition = pixels(int64_t(trackOrigin) + r.word1),
                      .endPosition = pixels(int64_t(trackOrigin) + r.word2),
                      .look = fullLook(in)});
}

CPluginControl* verticalFader(const FactoryInput& in) {
    // The origin is the record's raw y, not the top of the normalised rectangle in in.rect.
    return buildFader<CVerticalFader>(in, in.record.y);
}

CPluginControl* horizontalFader(const FactoryInput& in) {
    return buildFader<CHorizontalFader>(in, in.record.x);
}

CPluginControl* valueDisplay(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // The scale and offset go in as raw numbers, not through pixels, because they act on the value
    // and not on a position.
    auto* display = new CValueDisplay(in.rect, in.listener, r.tag,
                                      {.background = bitmap(in, r.background),
                                       .altBackground = bitmap(in, r.altBackground),
                                       .extraBitmap = bitmap(in, r.extraBitmap),
                                       .displayScale = r.word5,
                                       .displayOffset = r.word6,
                                       .styleFlags = r.styleFlags,
                                       .keySteps = r.keySteps,
                                       .stepArgument = r.stepArgument});
    // Font, colours, alignment and converter are not part of ValueDisplaySettings, so they are set
    // here, before the control is handed out. Without these calls the display would keep its class
    // defaults, such as white text on black.
    display->setFontId(r.word1);
    display->setTextColour(colourFromWord(r.word9));
    display->setBackgroundColour(colourFromWord(r.word7));
    display->setHighlightColour(colourFromWord(r.word8));
    display->setDrawOrigin(point(r.drawOrigin));
    display->setFontSize(r.word2);
    display->setAlignment(r.word3);
    // -1 asks for the display's own format; so does any number the table lacks.
    display->setConverter(converterFromNumber(r.word4));
    return display;
}

CPluginControl* menuDisplay(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // The menu list takes word1, so the font, size, alignment and colours each sit in other words
    // than in the value display's record: the font is word2 here and word1 there. Code for one
    // kind cannot be copied to the other unchanged.
    auto* menu = new CMenuDisplay(in.rect, in.listener, r.tag,
                                  {.background = bitmap(in, r.background),
                                   .altBackground = bitmap(in, r.altBackground),
                                   .extraBitmap = bitmap(in, r.extraBitmap),
                                   .menuList = menuListFromNumber(r.word1),
                                   .styleFlags = r.styleFlags});
    menu->setFontId(r.word2);
    menu->setTextColour(colourFromWord(r.word7));
    menu->setBackgroundColour(colourFromWord(r.word5));
    menu->setHighlightColour(colourFromWord(r.word6));
    menu->setFontSize(r.word3);
    menu->setDrawOrigin(point(r.drawOrigin));
    menu->setAlignment(r.word4);
    return menu;
}

CPluginControl* rotaryKnob(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // The frame count and height and both angles are passed as they stand; only the bitmap offset
    // is treated as a pixel measure. The strips come from the background fields, as this kind has
    // no separate background.
    return new CRotaryKnob(in.rect, in.listener, r.tag,
                           {.frameCount = r.word1,
                            .frameHeight = r.word2,
                            .frameStrip = bitmap(in, r.background),
                            .altFrameStrip = bitmap(in, r.altBackground),
                            .startAngle = r.word3,
                            .endAngle = r.word4,
                            .bitmapOffset = point(r.bitmapOffset),
                            .keySteps = r.keySteps,
                            .stepArgument = r.stepArgument});
}

// Kinds 8 and 9 take the same words.
template <typename Switch>
CPluginControl* stepSwitch(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // word1 is not read for these kinds; the frame height and the number of positions start at
    // word2.
    return new Switch(in.rect, in.listener, r.tag,
                      {.frameHeight = r.word2,
                       .positionCount = r.word3,
                       .frameStrip = bitmap(in, r.background),
                       .altFrameStrip = bitmap(in, r.altBackground),
                       .bitmapOffset = point(r.bitmapOffset)});
}

CPluginControl* toggleSwitch(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    return new CToggleSwitch(in.rect, in.listener, r.tag,
                             {.background = bitmap(in, r.background),
                              .altBackground = bitmap(in, r.altBackground),
                              .styleFlags = r.styleFlags});
}

CPluginControl* momentaryButton(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    return new CMomentaryButton(in.rect, in.listener, r.tag,
                                {.pressedOffset = pixels(r.word1),
                                 .background = bitmap(in, r.background),
                                 .altBackground = bitmap(in, r.altBackground),
                                 .bitmapOffset = point(r.bitmapOffset)});
}

CPluginControl* barMeter(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // The lit picture comes from the record's handle bitmap field, since a meter has no handle;
    // the background field holds the unlit one.
    return new CBarMeter(in.rect, in.listener, r.tag,
                         {.unlitBitmap = bitmap(in, r.background),
                          .litBitmap = bitmap(in, r.handleBitmap),
                          .styleFlags = r.styleFlags,
                          .segmentSize = pixels(r.word1)});
}

// Both frame display kinds keep their strip in words 1 and 2.
FrameDisplaySettings frameDisplaySettings(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // Only the fields common to both kinds are filled; the decaying kind adds its two times from
    // words 3 and 4 around this struct.
    return {.frameStrip = bitmap(in, r.background),
            .handleBitmap = bitmap(in, r.handleBitmap),
            .styleFlags = r.styleFlags,
            .frameCount = r.word1,
            .frameHeight = r.word2};
}

CPluginControl* decayingFrameDisplay(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    return new CDecayingFrameDisplay(
        in.rect, in.listener, r.tag,
        {.frames = frameDisplaySettings(in), .holdTime = r.word3, .decayTime = r.word4});
}

CPluginControl* frameDisplay(const FactoryInput& in) {
    return new CFrameDisplay(in.rect, in.listener, in.record.tag, frameDisplaySettings(in));
}

// A member's group: the first earlier record of its row's group kind with the
// member's group number in word1, if it built a group control. A group that comes
// later in the layout does not exist yet and counts as missing.
CGroupControl* groupOf(const FactoryInput& in) {
    // memberOf is read without a test, so this may be called only for rows that name a group kind;
    // groupMember, its one caller, is used in just such rows.
    const int32_t groupKind = layoutWord(*in.row.memberOf);
    // Stopping at the member's own index keeps the search to entries of built that come before it.
    // A member at index 9 with word1 2 looks through records 0 to 8 for its group kind with word1
    // 2.
    for (int i = 0; i < in.index; ++i) {
        const ControlSpec& candidate = in.context.layout[i];
        if (candidate.kind == groupKind && candidate.word1 == in.record.word1) {
            // The first match settles the search. If that record built nothing, or something that
            // is not a group control, the cast gives null and a later record with the same number
            // is not tried.
            return dynamic_cast<CGroupControl*>(in.context.built[i]);
        }
    }
    return nullptr;
}

// The member kinds differ only in their group's kind and, for curves, the class.
template <typename Member>
CPluginControl* groupMember(const FactoryInput& in) {
    CGroupControl* group = groupOf(in);
    // A member without a group is not built at all, so the caller must accept null for a record
    // whose kind is known.
    return group ? new Member(in.rect, in.listener, in.record.tag, group) : nullptr;
}

CPluginControl* noteKeyboard(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // word1 is left out on purpose of the settings: for a group kind it is the group number, which
    // groupOf compares with the members' word1. The marker strips use the record's two handle
    // bitmap fields.
    return new CNoteKeyboard(in.rect, in.listener, r.tag,
                             {.background = bitmap(in, r.background),
                              .altBackground = bitmap(in, r.altBackground),
                              .markerStrip = bitmap(in, r.handleBitmap),
                              .altMarkerStrip = bitmap(in, r.altHandleBitmap),
                              .drawOrigin = point(r.drawOrigin),
                              .octaveCount = r.word4,
                              .keyboardHeight = pixels(r.word2),
                              .blackKeyHeight = pixels(r.word3)});
}

CPluginControl* curveEditor(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // Here the group number in word1 is also given to the editor itself, besides serving groupOf.
    // The style bits and handle transparency are not passed on, so they stay at their defaults.
    return new CCurveEditor(in.rect, in.listener, r.tag,
                            {.look = {.background = bitmap(in, r.background),
                                      .altBackground = bitmap(in, r.altBackground),
                                      .handleBitmap = bitmap(in, r.handleBitmap),
                                      .altHandleBitmap = bitmap(in, r.altHandleBitmap),
                                      .transparentDrawing = r.transparent != 0},
                             .pointCount = r.word2,
                             .groupNumber = r.word1});
}

CPluginControl* xyPad(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // The four limits follow the group number, in the order top, bottom, left, right, and are
    // positions inside the control; unlike the fader ends, no record origin is added to them.
    return new CXYPad(in.rect, in.listener, r.tag,
                      {.look = {.background = bitmap(in, r.background),
                                .altBackground = bitmap(in, r.altBackground),
                                .handleBitmap = bitmap(in, r.handleBitmap),
                                .altHandleBitmap = bitmap(in, r.altHandleBitmap),
                                .transparentDrawing = r.transparent != 0,
                                .handleTransparent = r.handleTransparent != 0,
                                .styleFlags = r.styleFlags},
                       .topLimit = pixels(r.word2),
                       .bottomLimit = pixels(r.word3),
                       .leftLimit = pixels(r.word4),
                       .rightLimit = pixels(r.word5)});
}

// The polar pad's record; the sector pad's moves the handle size to words 8 and 9 to
// make room for the sector bitmaps.
PolarPadSettings polarPadSettings(const FactoryInput& in, int32_t handleWidth,
                                  int32_t handleHeight) {
    const ControlSpec& r = in.record;
    // The handle size comes in as arguments because the two pad kinds keep it in different words;
    // everything else is read from the same place for both. The radii come before the centre
    // offsets in the record, though not in the settings.
    return {.look = {.background = bitmap(in, r.background),
                     .altBackground = bitmap(in, r.altBackground),
                     .handleBitmap = bitmap(in, r.handleBitmap),
                     .altHandleBitmap = bitmap(in, r.altHandleBitmap),
                     .handleTransparent = r.handleTransparent != 0,
                     .styleFlags = r.styleFlags},
            .centreOffsetX = pixels(r.word4),
            .centreOffsetY = pixels(r.word5),
            .innerRadius = pixels(r.word2),
            .outerRadius = pixels(r.word3),
            .handleWidth = pixels(handleWidth),
            .handleHeight = pixels(handleHeight)};
}

CPluginControl* polarPad(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // Words 6 and 7 are the handle size here, but bitmap numbers in a sector pad's record.
    return new CPolarPad(in.rect, in.listener, r.tag, polarPadSettings(in, r.word6, r.word7));
}

CPluginControl* sectorPad(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // The shared settings are built with words 8 and 9 as the handle size, which leaves words 6
    // and 7 for the sector bitmaps and word10 for the size count.
    return new CSectorPad(in.rect, in.listener, r.tag,
                          {.pad = polarPadSettings(in, r.word8, r.word9),
                           .sectorBitmap = bitmap(in, r.word6),
                           .altSectorBitmap = bitmap(in, r.word7),
                           .sizeCount = r.word10});
}

CPluginControl* multiSlider(const FactoryInput& in) {
    const ControlSpec& r = in.record;
    // The track ends are passed without the record's origin, so they differ from a fader's words,
    // which are measured from the control's x or y.
    return new CMultiSlider(
        in.rect, in.listener, r.tag,
        {.trackStart = pixels(r.word2), .trackEnd = pixels(r.word3), .look = fullLook(in)});
}

using enum ControlKind;

// Every kind has its row, at the kind's own position, and every member row names a
// group kind whose row is not a member row.
constexpr bool rowsCoverEveryKind(const FactoryRow (&rows)[kControlKindCount]) {
    for (int k = 0; k < kControlKindCount; ++k) {
        // A row left out or swapped puts a kind at the wrong index and fails here: without the
        // RotaryKnob row, NoteKeyboard would stand at position 3 instead of 4.
        if (layoutWord(rows[k].kind) != k || rows[k].build == nullptr) return false;
        // The group's kind can serve as an index because this loop also proves that each row
        // stands at its kind's number. Barring a member of a member means one lookup in groupOf is
        // enough.
        if (rows[k].memberOf && rows[layoutWord(*rows[k].memberOf)].memberOf) return false;
    }
    return true;
}

}  // namespace

// The order must follow the numbering of ControlKind. Rows with an optional field use designated
// initialisers, so memberOf and displaysOnly cannot be mixed up; a new kind needs its builder
// above and its row here at the matching position.
constexpr FactoryRow FactoryTable[kControlKindCount] = {
    {VerticalFader, verticalFader},
    {HorizontalFader, horizontalFader},
    {ValueDisplay, valueDisplay},
    {RotaryKnob, rotaryKnob},
    {NoteKeyboard, noteKeyboard},
    {.kind = NoteKeyboardMember, .build = groupMember<CGroupMember>, .memberOf = NoteKeyboard},
    {CurveEditor, curveEditor},
    {.kind = CurveMember, .build = groupMember<CCurveMember>, .memberOf = CurveEditor},
    {HorizontalStepSwitch, stepSwitch<CHorizontalStepSwitch>},
    {VerticalStepSwitch, stepSwitch<CVerticalStepSwitch>},
    {ToggleSwitch, toggleSwitch},
    {MomentaryButton, momentaryButton},
    {MenuDisplay, menuDisplay},
    {XYPad, xyPad},
    {.kind = XYPadMember, .build = groupMember<CGroupMember>, .memberOf = XYPad},
    {PolarPad, polarPad},
    {.kind = PolarPadMember, .build = groupMember<CGroupMember>, .memberOf = PolarPad},
    {SectorPad, sectorPad},
    {.kind = SectorPadMember, .build = groupMember<CGroupMember>, .memberOf = SectorPad},
    {.kind = BarMeter, .build = barMeter, .displaysOnly = true},
    {.kind = DecayingFrameDisplay, .build = decayingFrameDisplay, .displaysOnly = true},
    {.kind = FrameDisplay, .build = frameDisplay, .displaysOnly = true},
    {MultiSlider, multiSlider},
    {.kind = MultiSliderMember, .build = groupMember<CGroupMember>, .memberOf = MultiSlider},
};
// A misplaced or incomplete row stops the build here, rather than making a wrong control when a
// layout is loaded.
static_assert(rowsCoverEveryKind(FactoryTable));
// Callers that see the table only as a pointer need this count to pass as rowCount to
// buildControl.
const int kFactoryRowCount = int(sizeof FactoryTable / sizeof FactoryTable[0]);

CBitmap* bitmapFromNumber(const FactoryContext& context, int32_t number) {
    // Number 0 means no bitmap, so entry 0 of the array is never returned: with a bitmapCount of
    // 5, numbers 1 to 4 can be used, and 0, negatives and 5 upwards give null.
    return number > 0 && number < context.bitmapCount ? context.bitmaps[number] : nullptr;
}

CPluginControl* buildControl(const FactoryRow* rows, int rowCount, const FactoryContext& context,
                             int index) {
    // The index is not checked, so it must lie within the layout. Entries of context.built below
    // it must already be filled in, with null where nothing was built, since groupOf reads them.
    const ControlSpec& record = context.layout[index];
    for (int i = 0; i < rowCount; ++i) {
        const FactoryRow& row = rows[i];
        // Rows are matched by kind and not by position, so this also works with a row array that
        // is shorter than FactoryTable or in another order.
        if (layoutWord(row.kind) == record.kind) {
            // Meters and frame displays only show a value, so they get no listener even when the
            // context has one.
            CControlListener* listener = row.displaysOnly ? nullptr : context.listener;
            return row.build({context, row, record, index, normalisedRect(record), listener});
        }
    }
    // No row has this kind; an unknown number in a layout yields no control instead of an error.
    return nullptr;
}
