#include "gallery/gallery_layout.h"

#include "gallery/gallery_parameters.h"

namespace {

// A record of a kind at a rectangle, bound to a parameter; the rest is zero until the
// kind's words are filled in below.
constexpr ControlSpec place(int32_t kind, int32_t tag, int32_t x, int32_t y, int32_t width,
                            int32_t height) {
    ControlSpec spec{};
    spec.kind = kind;
    spec.tag = tag;
    spec.x = x;
    spec.y = y;
    spec.width = width;
    spec.height = height;
    spec.keySteps = 100.0f;
    return spec;
}

constexpr ControlSpec withBitmaps(ControlSpec spec, int32_t background, int32_t handle = 0) {
    spec.background = background;
    spec.handleBitmap = handle;
    return spec;
}

constexpr ControlSpec withWords(ControlSpec spec, int32_t word1, int32_t word2 = 0,
                                int32_t word3 = 0, int32_t word4 = 0) {
    spec.word1 = word1;
    spec.word2 = word2;
    spec.word3 = word3;
    spec.word4 = word4;
    return spec;
}

constexpr ControlSpec withStyle(ControlSpec spec, uint32_t styleFlags) {
    spec.styleFlags = styleFlags;
    return spec;
}

// Text in light green on the well's dark blue-grey, brighter while highlighted.
constexpr ControlSpec valueDisplay(int32_t tag, int32_t x, int32_t y) {
    ControlSpec spec = place(2, tag, x, y, 60, 22);
    spec.word2 = 15;  // font size
    spec.word3 = 1;   // centred
    spec.word4 = 2;   // 100 x value as a whole number
    spec.word5 = 100;
    spec.word7 = colourWord(16, 20, 26);
    spec.word8 = colourWord(40, 48, 58);
    spec.word9 = colourWord(140, 220, 120);
    return spec;
}

constexpr ControlSpec menuDisplay(int32_t tag, int32_t x, int32_t y) {
    ControlSpec spec = place(12, tag, x, y, 110, 22);
    spec.word1 = 0;   // the style list
    spec.word3 = 14;  // font size
    spec.word4 = 1;   // centred
    spec.word5 = colourWord(16, 20, 26);
    spec.word6 = colourWord(40, 48, 58);
    spec.word7 = colourWord(236, 176, 64);
    return spec;
}

}  // namespace

// Cells of 180 x 120 below a 40-pixel title, four to a row; each control centred in
// its cell's well (164 x 86, 26 pixels below the cell's top).
const ControlSpec GalleryLayoutTable[] = {
    // Faders: track ends relative to the rectangle; 1 at the top, 0 at the left.
    withStyle(withWords(withBitmaps(place(0, kGalleryFader, 82, 71, 16, 76), kGalleryUprightTrack,
                                    kGalleryUprightHandle),
                        2, 62),
              0x40),
    withStyle(withWords(withBitmaps(place(1, kGallerySlide, 210, 101, 120, 16),
                                    kGalleryAcrossTrack, kGalleryAcrossHandle),
                        2, 106),
              0x08),
    valueDisplay(kGalleryFader, 420, 98),
    menuDisplay(kGalleryStyle, 575, 98),
    // 64 frames of 48 pixels, from bearing 225 through the top to 135.
    withWords(withBitmaps(place(3, kGalleryKnob, 66, 205, 48, 48), kGalleryKnobStrip), 64, 48,
              225, 135),
    // Five positions of 24 pixels; three of 24 rows, counted from the bottom.
    withWords(withBitmaps(place(8, kGallerySteps, 210, 217, 120, 24), kGalleryStepsStrip), 0, 24,
              5),
    withWords(withBitmaps(place(9, kGalleryRange, 436, 193, 28, 72), kGalleryRangeStrip), 0, 72,
              3),
    withBitmaps(place(10, kGalleryToggle, 614, 205, 32, 48), kGalleryToggleBitmap),
    // The pressed frame 32 rows below the released one.
    withWords(withBitmaps(place(11, kGalleryButton, 58, 333, 64, 32), kGalleryButtonFrames), 32),
    // Bars of four-pixel segments: along, from the centre, and upright.
    withStyle(withWords(withBitmaps(place(19, kGalleryKnob, 196, 326, 120, 10), kGalleryBarUnlit,
                                    kGalleryBarLit),
                        4),
              0x1),
    withStyle(withWords(withBitmaps(place(19, kGallerySlide, 196, 350, 120, 10), kGalleryBarUnlit,
                                    kGalleryBarLit),
                        4),
              0x20001),
    withWords(withBitmaps(place(19, kGalleryFader, 332, 312, 12, 72), kGalleryColumnUnlit,
                          kGalleryColumnLit),
              4),
    // Lit by the button; held for 300 ms, then dark over a second.
    withWords(withBitmaps(place(20, kGalleryButton, 436, 335, 28, 28), kGalleryLampStrip), 11, 28,
              300, 1000),
    withWords(withBitmaps(place(21, kGalleryRange, 594, 337, 72, 24), kGalleryLevelStrip), 3, 24),
};
const int kGalleryRecordCount = int(sizeof GalleryLayoutTable / sizeof GalleryLayoutTable[0]);
