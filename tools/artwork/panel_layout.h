// Where things sit on the editor's background. The fader and display rectangles
// are the editor's layout; the track bitmaps are cut from the background at the
// fader rectangles, so both must stay in step with it.
#pragma once

namespace artwork {

inline constexpr int kPanelWidth = 320;
inline constexpr int kPanelHeight = 255;

struct FaderPlace {
    const char* label;
    int resourceId;  // the track bitmap
    int x, y, width, height;
    int trackStart, trackEnd;  // handle top at value 1 and 0, relative to y
    int displayX, displayY;    // the value display under the fader
};

inline constexpr int kDisplayWidth = 22;
inline constexpr int kDisplayHeight = 12;
inline constexpr int kHandleWidth = 16;
inline constexpr int kHandleHeight = 21;
// The faders draw their handle one pixel to the right of the track's left edge.
inline constexpr int kHandleOffsetX = 1;

inline constexpr FaderPlace kFaderPlaces[] = {
    {"WARP", 102, 111, 52, 16, 173, 5, 149, 108, 230},
    {"PITCH", 103, 139, 52, 16, 173, 5, 149, 136, 230},
    {"FILTER", 104, 169, 54, 16, 164, 5, 140, 166, 222},
    {"REV AMT", 105, 198, 55, 16, 150, 4, 127, 195, 210},
    {"ROOM SZ", 106, 229, 98, 16, 126, 2, 102, 226, 230},
};
inline constexpr int kFaderCount = 5;

// The editor fills each value display with this colour.
inline constexpr float kDisplayFill[3] = {99.0f, 127.0f, 34.0f};

}  // namespace artwork
