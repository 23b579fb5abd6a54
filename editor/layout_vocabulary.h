// The numbers a layout record holds, by name: the control kinds the factory builds,
// the number formats and arrow-key step rules chosen from their tables, the menu
// lists and the alignments of the value displays. Records keep plain 32-bit words,
// so that any record a layout or a fuzzer writes stays a record; these names are
// what code that writes records uses.
#pragma once

#include <cstdint>
#include <type_traits>

enum class ControlKind : int32_t {
    VerticalFader = 0,
    HorizontalFader = 1,
    ValueDisplay = 2,
    RotaryKnob = 3,
    NoteKeyboard = 4,
    NoteKeyboardMember = 5,
    CurveEditor = 6,
    CurveMember = 7,
    HorizontalStepSwitch = 8,
    VerticalStepSwitch = 9,
    ToggleSwitch = 10,
    MomentaryButton = 11,
    MenuDisplay = 12,
    XYPad = 13,
    XYPadMember = 14,
    PolarPad = 15,
    PolarPadMember = 16,
    SectorPad = 17,
    SectorPadMember = 18,
    BarMeter = 19,
    DecayingFrameDisplay = 20,
    FrameDisplay = 21,
    MultiSlider = 22,
    MultiSliderMember = 23,
};

constexpr int kControlKindCount = 24;

// Entries of ConverterTable; None leaves a value display with its own format.
enum class Converter : int32_t {
    None = -1,
    Tenths = 0,
    Hundredths = 1,
    Whole = 2,
    Decihertz = 3,
    Raw = 4,
    Milliseconds = 5,
    Decibels = 6,
    Thousandths = 7,
    TenthsBelowTen = 8,
    FrequencyKilo = 9,
    FrequencyKiloDecimal = 10,
    Ratio = 11,
    WarpedFrequency = 12,
    CutoffHertz = 13,
    PlainTenths = 14,
    MillisecondsToSecond = 15,
    PlainHundredths = 16,
    KiloHundredths = 17,
};

// Entries of KeyStepTable.
enum class KeyStepRule : int32_t {
    Fine = 0,
    CoarseBelow861 = 1,
    FineBelow1000 = 2,
    FineBelow100 = 3,
    QuarticBelow1000 = 4,
    FineMiddle = 5,
    QuarticBelow650 = 6,
    OffsetFineBelow1000 = 7,
    ShrinkingSteps = 8,
};

// Entries of MenuListTable.
enum class MenuListNumber : int32_t {
    Styles = 0,
};

// Where a value or menu display puts its text.
enum class TextAlignment : int32_t {
    Left = 0,
    Centred = 1,
    Right = 2,
};

// The word a record holds for a name.
template <typename Name>
    requires std::is_enum_v<Name>
constexpr int32_t layoutWord(Name name) {
    return static_cast<int32_t>(name);
}
