// Layout records written by field name: one builder per control kind, each putting
// its fields into the words that the kind's factory row reads. Bitmap fields hold
// bitmap numbers (0 for none); pixel fields are frame pixels. Every record starts
// with 100 key steps, the step rule Fine, no bitmaps and zero words.
#pragma once

#include "editor/control_spec.h"
#include "editor/layout_vocabulary.h"

// Member order matters, because memberRecord fills it by position. The corner and the size are
// kept separately, so a rectangle from x 10 to x 50 has a width of 40, not 50.
struct RecordArea {
    int32_t x, y, width, height;
};

// Channels are bytes, so a constant above 255 in a braced initialiser is refused as narrowing
// rather than wrapped. Empty braces leave all three at zero, which is black, the default of the
// display colours below.
struct RecordColour {
    uint8_t red, green, blue;
};

// What every record has besides its kind's own fields.
struct RecordBinding {
    // An index into the step rule table. It is kept apart from keySteps and stepArgument, which
    // belong to the kinds that offer them as fields of their own.
    KeyStepRule stepRule = KeyStepRule::Fine;
    float initialValue = 0.0f;  // value and default of a control with a negative tag
};

namespace layout_records_detail {

// Common first step of every builder: it fills what all kinds share, and the caller then
// overwrites or adds its own fields. It must therefore run before any other assignment to the
// record. Being constexpr, it lets a whole layout table be a compile-time constant.
constexpr ControlSpec record(ControlKind kind, int32_t tag, RecordArea area,
                             RecordBinding binding) {
    // The empty braces matter: a builder sets just the fields its kind uses, and the rest must
    // hold known values, not leftovers. A constant expression could not read them otherwise.
    ControlSpec spec{};
    spec.kind = layoutWord(kind);
    spec.tag = tag;
    spec.x = area.x;
    spec.y = area.y;
    spec.width = area.width;
    spec.height = area.height;
    spec.stepFunctionIndex = layoutWord(binding.stepRule);
    // Kinds without a keySteps field keep this value. Faders, value displays, rotary knobs and
    // multi-sliders overwrite it with their own, whose default is the same 100.
    spec.keySteps = 100.0f;
    spec.initialValue = binding.initialValue;
    return spec;
}

// Packs the three channels into the single word a record has room for. Colours have no field of
// their own in the record, so displays store them among the numbered words.
constexpr int32_t colour(RecordColour c) { return colourWord(c.red, c.green, c.blue); }

}  // namespace layout_records_detail

// Meant for designated initialisers, which must follow the order of declaration. One set of fields
// serves both directions; the builder called decides which axis the track ends lie on.
struct FaderFields {
    // This has no default of its own, yet leaving it out of a braced initialiser gives 0, an
    // ordinary tag, and not the negative one that marks a control using initialValue. The same
    // holds for the other field structs here.
    int32_t tag;
    RecordArea area;
    int32_t track = 0;
    int32_t altTrack = 0;
    int32_t handle = 0;
    int32_t altHandle = 0;
    // The handle's track ends, from the rectangle's y (upright) or x (across).
    int32_t trackStart = 0;
    int32_t trackEnd = 0;
    LayoutPoint bitmapOffset = {0, 0};
    LayoutPoint drawOrigin = {0, 0};
    bool transparent = false;
    bool handleTransparent = false;
    uint32_t styleFlags = 0;
    float keySteps = 100.0f;
    uint32_t stepArgument = 0;
    RecordBinding binding = {};
};

namespace layout_records_detail {

// Shared by both fader builders, so the two kinds keep the same word layout and differ in kind
// alone. A change to a word here has to be matched by the factory rows of both.
constexpr ControlSpec fader(ControlKind kind, const FaderFields& f) {
    ControlSpec spec = record(kind, f.tag, f.area, f.binding);
    spec.background = f.track;
    spec.altBackground = f.altTrack;
    spec.handleBitmap = f.handle;
    spec.altHandleBitmap = f.altHandle;
    // For an upright fader at y 40 whose handle track begins at frame pixel 50, this is 10: the
    // ends are relative to the rectangle, so moving the fader leaves them unchanged.
    spec.word1 = f.trackStart;
    spec.word2 = f.trackEnd;
    spec.bitmapOffset = f.bitmapOffset;
    spec.drawOrigin = f.drawOrigin;
    spec.transparent = f.transparent;
    spec.handleTransparent = f.handleTransparent;
    spec.styleFlags = f.styleFlags;
    // Replaces the 100 that record put there, so this assignment has to come after that call.
    spec.keySteps = f.keySteps;
    spec.stepArgument = f.stepArgument;
    return spec;
}

}  // namespace layout_records_detail

constexpr ControlSpec verticalFaderRecord(const FaderFields& f) {
    return layout_records_detail::fader(ControlKind::VerticalFader, f);
}

constexpr ControlSpec horizontalFaderRecord(const FaderFields& f) {
    return layout_records_detail::fader(ControlKind::HorizontalFader, f);
}

// The number format is chosen in two parts: scale and offset turn the parameter's value into the
// number shown, and the converter turns that number into text.
struct ValueDisplayFields {
    int32_t tag;
    RecordArea area;
    int32_t background = 0;
    int32_t altBackground = 0;
    int32_t extraBitmap = 0;
    int32_t font = 0;
    int32_t fontSize = 0;
    TextAlignment alignment = TextAlignment::Left;
    Converter converter = Converter::None;
    // The value shown is value x displayScale + displayOffset.
    int32_t displayScale = 0;
    int32_t displayOffset = 0;
    RecordColour backgroundColour = {};
    RecordColour highlightColour = {};
    RecordColour textColour = {};
    LayoutPoint drawOrigin = {0, 0};
    uint32_t styleFlags = 0;
    float keySteps = 100.0f;
    uint32_t stepArgument = 0;
    RecordBinding binding = {};
};

// Uses nine numbered words, in the order font, text placing, number format, colours. The menu
// display looks alike but numbers its words differently, so neither builder can be copied into the
// other.
constexpr ControlSpec valueDisplayRecord(const ValueDisplayFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::ValueDisplay, f.tag, f.area, f.binding);
    spec.background = f.background;
    spec.altBackground = f.altBackground;
    spec.extraBitmap = f.extraBitmap;
    spec.word1 = f.font;
    spec.word2 = f.fontSize;
    spec.word3 = layoutWord(f.alignment);
    // None is stored as -1, not 0, because 0 is the first converter, Tenths. A display record that
    // skipped this line would hold a zero word and so name Tenths.
    spec.word4 = layoutWord(f.converter);
    // With scale 200 and offset -100, a value of 0.75 is shown as 0.75 x 200 - 100 = 50. Both are
    // whole numbers, so a fractional scale cannot be written here.
    spec.word5 = f.displayScale;
    spec.word6 = f.displayOffset;
    spec.word7 = colour(f.backgroundColour);
    spec.word8 = colour(f.highlightColour);
    spec.word9 = colour(f.textColour);
    spec.drawOrigin = f.drawOrigin;
    spec.styleFlags = f.styleFlags;
    spec.keySteps = f.keySteps;
    spec.stepArgument = f.stepArgument;
    return spec;
}

// Offers no keySteps or stepArgument, so a menu record keeps the 100 steps from record and the
// record's default argument. Its step rule can still be set through binding.
struct MenuDisplayFields {
    int32_t tag;
    RecordArea area;
    int32_t background = 0;
    int32_t altBackground = 0;
    int32_t extraBitmap = 0;
    MenuListNumber menuList = MenuListNumber::Styles;
    int32_t font = 0;
    int32_t fontSize = 0;
    TextAlignment alignment = TextAlignment::Left;
    RecordColour backgroundColour = {};
    RecordColour highlightColour = {};
    RecordColour textColour = {};
    LayoutPoint drawOrigin = {0, 0};
    uint32_t styleFlags = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec menuDisplayRecord(const MenuDisplayFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::MenuDisplay, f.tag, f.area, f.binding);
    spec.background = f.background;
    spec.altBackground = f.altBackground;
    spec.extraBitmap = f.extraBitmap;
    // The list number comes first because menu lists are chosen by word1. That moves font, size
    // and alignment one word up from their places in a value display, and the colours, with no
    // converter, scale or offset before them, sit in words 5 to 7.
    spec.word1 = layoutWord(f.menuList);
    spec.word2 = f.font;
    spec.word3 = f.fontSize;
    spec.word4 = layoutWord(f.alignment);
    spec.word5 = colour(f.backgroundColour);
    spec.word6 = colour(f.highlightColour);
    spec.word7 = colour(f.textColour);
    spec.drawOrigin = f.drawOrigin;
    spec.styleFlags = f.styleFlags;
    return spec;
}

// The picture is a strip of frames described by count and height. Both default to 0, so a record
// that shows a strip has to give them along with its bitmap number.
struct RotaryKnobFields {
    int32_t tag;
    RecordArea area;
    int32_t strip = 0;
    int32_t altStrip = 0;
    int32_t frameCount = 0;
    int32_t frameHeight = 0;
    // Bearings in degrees, clockwise from the top.
    int32_t startAngle = 0;
    // On this scale 90 points right, 180 down and 270 left. Zero is straight up, not the
    // mathematical zero to the right.
    int32_t endAngle = 0;
    LayoutPoint bitmapOffset = {0, 0};
    float keySteps = 100.0f;
    uint32_t stepArgument = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec rotaryKnobRecord(const RotaryKnobFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::RotaryKnob, f.tag, f.area, f.binding);
    spec.background = f.strip;
    spec.altBackground = f.altStrip;
    spec.word1 = f.frameCount;
    spec.word2 = f.frameHeight;
    // Angles are stored as whole degrees, unconverted, after the two frame words.
    spec.word3 = f.startAngle;
    spec.word4 = f.endAngle;
    spec.bitmapOffset = f.bitmapOffset;
    spec.keySteps = f.keySteps;
    spec.stepArgument = f.stepArgument;
    return spec;
}

// Used for both directions of step switch. Unlike the knob and the frame displays it gives a
// number of positions where they give a number of frames.
struct StepSwitchFields {
    int32_t tag;
    RecordArea area;
    int32_t strip = 0;
    int32_t altStrip = 0;
    int32_t frameHeight = 0;
    int32_t positionCount = 0;
    LayoutPoint bitmapOffset = {0, 0};
    RecordBinding binding = {};
};

namespace layout_records_detail {

constexpr ControlSpec stepSwitch(ControlKind kind, const StepSwitchFields& f) {
    ControlSpec spec = record(kind, f.tag, f.area, f.binding);
    spec.background = f.strip;
    spec.altBackground = f.altStrip;
    // The words begin at word2: word1 stays zero for this kind. Moving these down to close the gap
    // would make the factory rows read the height and the count from the wrong places.
    spec.word2 = f.frameHeight;
    spec.word3 = f.positionCount;
    spec.bitmapOffset = f.bitmapOffset;
    return spec;
}

}  // namespace layout_records_detail

constexpr ControlSpec horizontalStepSwitchRecord(const StepSwitchFields& f) {
    return layout_records_detail::stepSwitch(ControlKind::HorizontalStepSwitch, f);
}

constexpr ControlSpec verticalStepSwitchRecord(const StepSwitchFields& f) {
    return layout_records_detail::stepSwitch(ControlKind::VerticalStepSwitch, f);
}

// Needs no numbered words at all: two bitmaps and the style flags describe it, and the words stay
// zero.
struct ToggleSwitchFields {
    int32_t tag;
    RecordArea area;
    int32_t background = 0;
    int32_t altBackground = 0;
    uint32_t styleFlags = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec toggleSwitchRecord(const ToggleSwitchFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::ToggleSwitch, f.tag, f.area, f.binding);
    spec.background = f.background;
    spec.altBackground = f.altBackground;
    spec.styleFlags = f.styleFlags;
    return spec;
}

struct MomentaryButtonFields {
    int32_t tag;
    RecordArea area;
    int32_t frames = 0;
    int32_t altFrames = 0;
    // How far below the released frame the pressed one lies.
    int32_t pressedOffset = 0;
    LayoutPoint bitmapOffset = {0, 0};
    RecordBinding binding = {};
};

constexpr ControlSpec momentaryButtonRecord(const MomentaryButtonFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::MomentaryButton, f.tag, f.area, f.binding);
    spec.background = f.frames;
    spec.altBackground = f.altFrames;
    // The sole word of this kind. If the released frame starts at row 0 and this is 24, the
    // pressed one starts at row 24 of the same bitmap.
    spec.word1 = f.pressedOffset;
    spec.bitmapOffset = f.bitmapOffset;
    return spec;
}

struct BarMeterFields {
    int32_t tag;
    RecordArea area;
    int32_t unlit = 0;
    int32_t lit = 0;
    int32_t segmentSize = 0;
    uint32_t styleFlags = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec barMeterRecord(const BarMeterFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::BarMeter, f.tag, f.area, f.binding);
    spec.background = f.unlit;
    // The lit picture goes into the handle's field, not altBackground, which stays 0. Anyone
    // looking for a meter's second bitmap must look there.
    spec.handleBitmap = f.lit;
    spec.word1 = f.segmentSize;
    spec.styleFlags = f.styleFlags;
    return spec;
}

struct FrameDisplayFields {
    int32_t tag;
    RecordArea area;
    int32_t strip = 0;
    int32_t handle = 0;
    int32_t frameCount = 0;
    int32_t frameHeight = 0;
    uint32_t styleFlags = 0;
    RecordBinding binding = {};
};

// Has no alternative bitmaps, so altBackground and altHandleBitmap stay 0. The decaying display
// repeats these assignments and adds its times after them, so the frame words agree between the
// two kinds.
constexpr ControlSpec frameDisplayRecord(const FrameDisplayFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::FrameDisplay, f.tag, f.area, f.binding);
    spec.background = f.strip;
    spec.handleBitmap = f.handle;
    spec.word1 = f.frameCount;
    spec.word2 = f.frameHeight;
    spec.styleFlags = f.styleFlags;
    return spec;
}

struct DecayingFrameDisplayFields {
    int32_t tag;
    RecordArea area;
    int32_t strip = 0;
    int32_t handle = 0;
    int32_t frameCount = 0;
    int32_t frameHeight = 0;
    // Milliseconds lit at full strength, then the time it takes to go dark.
    int32_t holdTime = 0;
    int32_t decayTime = 0;
    uint32_t styleFlags = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec decayingFrameDisplayRecord(const DecayingFrameDisplayFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::DecayingFrameDisplay, f.tag, f.area, f.binding);
    spec.background = f.strip;
    spec.handleBitmap = f.handle;
    spec.word1 = f.frameCount;
    spec.word2 = f.frameHeight;
    // Times follow the frame words. With a hold of 200 and a decay of 500, the display is dark 700
    // ms after it was lit.
    spec.word3 = f.holdTime;
    spec.word4 = f.decayTime;
    spec.styleFlags = f.styleFlags;
    return spec;
}

// Group controls name their group number; members with the same number and the
// matching member kind, later in the layout, join them.
struct NoteKeyboardFields {
    int32_t tag;
    RecordArea area;
    // Left at 0 this is still a real group number: a member that names group 0 matches it. Two
    // groups of the same kind in one layout therefore need different numbers.
    int32_t group = 0;
    int32_t keyboard = 0;
    int32_t altKeyboard = 0;
    int32_t markers = 0;
    int32_t altMarkers = 0;
    int32_t octaveCount = 0;
    int32_t keyboardHeight = 0;
    int32_t blackKeyHeight = 0;
    LayoutPoint drawOrigin = {0, 0};
    RecordBinding binding = {};
};

constexpr ControlSpec noteKeyboardRecord(const NoteKeyboardFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::NoteKeyboard, f.tag, f.area, f.binding);
    spec.background = f.keyboard;
    spec.altBackground = f.altKeyboard;
    spec.handleBitmap = f.markers;
    spec.altHandleBitmap = f.altMarkers;
    // The group goes into word1 in every group control's builder, the same word memberRecord uses.
    // The join depends on the two agreeing.
    spec.word1 = f.group;
    spec.word2 = f.keyboardHeight;
    spec.word3 = f.blackKeyHeight;
    // The words do not follow the order of the fields: octaveCount is declared before the two
    // heights but stored after them.
    spec.word4 = f.octaveCount;
    spec.drawOrigin = f.drawOrigin;
    return spec;
}

// One sheet carries several handles: pointCount tells how many, while the parameters behind them
// come from member records of the same group.
struct CurveEditorFields {
    int32_t tag;
    RecordArea area;
    int32_t group = 0;
    int32_t sheet = 0;
    int32_t altSheet = 0;
    int32_t handle = 0;
    int32_t altHandle = 0;
    int32_t pointCount = 0;
    bool transparent = false;
    RecordBinding binding = {};
};

constexpr ControlSpec curveEditorRecord(const CurveEditorFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::CurveEditor, f.tag, f.area, f.binding);
    spec.background = f.sheet;
    spec.altBackground = f.altSheet;
    spec.handleBitmap = f.handle;
    spec.altHandleBitmap = f.altHandle;
    spec.word1 = f.group;
    spec.word2 = f.pointCount;
    spec.transparent = f.transparent;
    return spec;
}

// The four limits keep the handle's centre, not its edge, in bounds, so a handle 20 pixels wide
// whose centre may come within 5 pixels of an edge overhangs it by 5.
struct XYPadFields {
    int32_t tag;
    RecordArea area;
    int32_t group = 0;
    int32_t surface = 0;
    int32_t altSurface = 0;
    int32_t handle = 0;
    int32_t altHandle = 0;
    // Where the handle's centre may go, in pixels from the pad's edges.
    int32_t topLimit = 0;
    int32_t bottomLimit = 0;
    int32_t leftLimit = 0;
    int32_t rightLimit = 0;
    bool transparent = false;
    bool handleTransparent = false;
    uint32_t styleFlags = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec xyPadRecord(const XYPadFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::XYPad, f.tag, f.area, f.binding);
    spec.background = f.surface;
    spec.altBackground = f.altSurface;
    spec.handleBitmap = f.handle;
    spec.altHandleBitmap = f.altHandle;
    spec.word1 = f.group;
    // Stored as top, bottom, left, right: the vertical pair comes first, although an area is
    // written x before y.
    spec.word2 = f.topLimit;
    spec.word3 = f.bottomLimit;
    spec.word4 = f.leftLimit;
    spec.word5 = f.rightLimit;
    spec.transparent = f.transparent;
    spec.handleTransparent = f.handleTransparent;
    spec.styleFlags = f.styleFlags;
    return spec;
}

// The handle's size is given here as fields, where the XY pad has none, and the reach is a ring of
// two radii instead of four limits.
struct PolarPadFields {
    int32_t tag;
    RecordArea area;
    int32_t group = 0;
    int32_t surface = 0;
    int32_t altSurface = 0;
    int32_t handle = 0;
    int32_t altHandle = 0;
    // The handle's centre lies between the radii from the pad's middle, moved by the
    // offset.
    int32_t innerRadius = 0;
    int32_t outerRadius = 0;
    LayoutPoint centreOffset = {0, 0};
    int32_t handleWidth = 0;
    int32_t handleHeight = 0;
    bool handleTransparent = false;
    uint32_t styleFlags = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec polarPadRecord(const PolarPadFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::PolarPad, f.tag, f.area, f.binding);
    spec.background = f.surface;
    spec.altBackground = f.altSurface;
    spec.handleBitmap = f.handle;
    spec.altHandleBitmap = f.altHandle;
    spec.word1 = f.group;
    spec.word2 = f.innerRadius;
    spec.word3 = f.outerRadius;
    // The point is split over two words, since it has no point field of its own in the record as
    // bitmapOffset and drawOrigin do.
    spec.word4 = f.centreOffset.x;
    spec.word5 = f.centreOffset.y;
    spec.word6 = f.handleWidth;
    spec.word7 = f.handleHeight;
    spec.handleTransparent = f.handleTransparent;
    spec.styleFlags = f.styleFlags;
    return spec;
}

// Extends the polar pad with a sector picture and a handle that comes in several sizes, so one
// frame of the handle strip is picked by size and handleWidth and handleHeight describe a frame,
// not the whole bitmap.
struct SectorPadFields {
    int32_t tag;
    RecordArea area;
    int32_t group = 0;
    int32_t surface = 0;
    int32_t altSurface = 0;
    // The strip of handles, one frame per size.
    int32_t handles = 0;
    int32_t altHandles = 0;
    int32_t sector = 0;
    int32_t altSector = 0;
    int32_t innerRadius = 0;
    int32_t outerRadius = 0;
    LayoutPoint centreOffset = {0, 0};
    int32_t handleWidth = 0;
    int32_t handleHeight = 0;
    int32_t sizeCount = 0;
    bool handleTransparent = false;
    uint32_t styleFlags = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec sectorPadRecord(const SectorPadFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::SectorPad, f.tag, f.area, f.binding);
    spec.background = f.surface;
    spec.altBackground = f.altSurface;
    spec.handleBitmap = f.handles;
    spec.altHandleBitmap = f.altHandles;
    spec.word1 = f.group;
    spec.word2 = f.innerRadius;
    spec.word3 = f.outerRadius;
    spec.word4 = f.centreOffset.x;
    spec.word5 = f.centreOffset.y;
    // These two words hold bitmap numbers, not measures: the background and handle fields are
    // already taken by the surface and the handles. Code that collects or renumbers a record's
    // bitmaps has to include them. They also push the handle size to words 8 and 9, where a polar
    // pad has it in 6 and 7.
    spec.word6 = f.sector;
    spec.word7 = f.altSector;
    spec.word8 = f.handleWidth;
    spec.word9 = f.handleHeight;
    spec.word10 = f.sizeCount;
    spec.handleTransparent = f.handleTransparent;
    spec.styleFlags = f.styleFlags;
    return spec;
}

// Like a fader, but with several handles on one track; its member records supply the parameters.
// The key step settings are here as well as in each member's binding.
struct MultiSliderFields {
    int32_t tag;
    RecordArea area;
    int32_t group = 0;
    int32_t track = 0;
    int32_t altTrack = 0;
    int32_t handle = 0;
    int32_t altHandle = 0;
    // The handles' travel, in pixels from the rectangle's left (or top).
    int32_t trackStart = 0;
    int32_t trackEnd = 0;
    LayoutPoint bitmapOffset = {0, 0};
    LayoutPoint drawOrigin = {0, 0};
    bool transparent = false;
    bool handleTransparent = false;
    uint32_t styleFlags = 0;
    float keySteps = 100.0f;
    uint32_t stepArgument = 0;
    RecordBinding binding = {};
};

constexpr ControlSpec multiSliderRecord(const MultiSliderFields& f) {
    using namespace layout_records_detail;
    ControlSpec spec = record(ControlKind::MultiSlider, f.tag, f.area, f.binding);
    spec.background = f.track;
    spec.altBackground = f.altTrack;
    spec.handleBitmap = f.handle;
    spec.altHandleBitmap = f.altHandle;
    spec.word1 = f.group;
    // The group in word1 shifts the track ends up by one against a fader: ends of 10 and 110 are
    // stored in words 2 and 3 here, in words 1 and 2 there.
    spec.word2 = f.trackStart;
    spec.word3 = f.trackEnd;
    spec.bitmapOffset = f.bitmapOffset;
    spec.drawOrigin = f.drawOrigin;
    spec.transparent = f.transparent;
    spec.handleTransparent = f.handleTransparent;
    spec.styleFlags = f.styleFlags;
    spec.keySteps = f.keySteps;
    spec.stepArgument = f.stepArgument;
    return spec;
}

// A member edits one parameter of its group and shows nothing itself: it has no area.
struct MemberFields {
    // The builder copies this unchecked, so it must match the group control: XYPadMember for an
    // XYPad, for instance. The number alone is not enough to join them.
    ControlKind kind;  // one of the member kinds
    int32_t group;
    int32_t tag;
    RecordBinding binding = {};
};

// One builder covers every member kind because they differ in nothing but kind. It sets no
// bitmaps, flags or further words, so these keep the defaults from record.
constexpr ControlSpec memberRecord(const MemberFields& f) {
    ControlSpec spec = layout_records_detail::record(f.kind, f.tag, {0, 0, 0, 0}, f.binding);
    spec.word1 = f.group;
    return spec;
}
