#include "editor/control_layout.h"

namespace {

constexpr uint32_t kFaderStyle = 0x40;  // value 1 at the top, as drawn and as dragged
constexpr int32_t kHandleBitmap = 7;

// trackStart and trackEnd are the handle's track ends relative to y.
constexpr ControlSpec fader(int32_t tag, int32_t x, int32_t y, int32_t height, int32_t track,
                            int32_t trackStart, int32_t trackEnd) {
    return ControlSpec{
        .kind = 0, .tag = tag, .x = x, .y = y, .width = 16, .height = height,
        .background = track, .altBackground = 0, .handleBitmap = kHandleBitmap,
        .altHandleBitmap = 0, .extraBitmap = 0, .bitmapOffset = {0, 0}, .drawOrigin = {1, 0},
        .transparent = 0, .handleTransparent = 0, .stepFunctionIndex = 0, .keySteps = 100.0f,
        .stepArgument = 0, .word1 = trackStart, .word2 = trackEnd, .word3 = 0, .word4 = 0,
        .word5 = 0, .word6 = 0, .word7 = 0, .word8 = 0, .word9 = 0, .word10 = 0,
        .styleFlags = kFaderStyle, .initialValue = 0.0f,
    };
}

// Font 0 at 10 px, centred, black on green, 100 x value as a whole number (converter 2).
constexpr ControlSpec display(int32_t tag, int32_t x, int32_t y) {
    return ControlSpec{
        .kind = 2, .tag = tag, .x = x, .y = y, .width = 22, .height = 12,
        .background = 0, .altBackground = 0, .handleBitmap = 0, .altHandleBitmap = 0,
        .extraBitmap = 0, .bitmapOffset = {0, 0}, .drawOrigin = {0, 0}, .transparent = 0,
        .handleTransparent = 0, .stepFunctionIndex = 0, .keySteps = 100.0f, .stepArgument = 0,
        .word1 = 0, .word2 = 10, .word3 = 1, .word4 = 2, .word5 = 100, .word6 = 0,
        .word7 = colourWord(99, 127, 34), .word8 = colourWord(154, 199, 54),
        .word9 = colourWord(0, 0, 0), .word10 = 0, .styleFlags = 0, .initialValue = 0.0f,
    };
}

}  // namespace

const ControlSpec ControlLayoutTable[kControlCount] = {
    fader(0, 111, 52, 173, 2, 5, 149),  display(0, 108, 230),  // Warp
    fader(1, 139, 52, 173, 3, 5, 149),  display(1, 136, 230),  // Pitch
    fader(2, 169, 54, 164, 4, 5, 140),  display(2, 166, 222),  // Filter
    fader(3, 198, 55, 150, 5, 4, 127),  display(3, 195, 210),  // RevAmt
    fader(4, 229, 98, 126, 6, 2, 102),  display(4, 226, 230),  // RoomSz
};
