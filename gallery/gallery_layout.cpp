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

constexpr ControlSpec withMoreWords(ControlSpec spec, int32_t word5, int32_t word6 = 0,
                                    int32_t word7 = 0, int32_t word8 = 0, int32_t word9 = 0,
                                    int32_t word10 = 0) {
    spec.word5 = word5;
    spec.word6 = word6;
    spec.word7 = word7;
    spec.word8 = word8;
    spec.word9 = word9;
    spec.word10 = word10;
    return spec;
}

constexpr ControlSpec withOrigin(ControlSpec spec, int32_t x, int32_t y) {
    spec.drawOrigin = {x, y};
    return spec;
}

constexpr ControlSpec withTransparentDrawing(ControlSpec spec) {
    spec.transparent = 1;
    return spec;
}

// The handle drawn with white left out.
constexpr ControlSpec withTransparentHandle(ControlSpec spec) {
    spec.handleTransparent = 1;
    return spec;
}

// A member of group number `group` of the given member kind: it shows nothing and
// takes no click, so it has no area.
constexpr ControlSpec member(int32_t kind, int32_t group, int32_t tag) {
    return withWords(place(kind, tag, 0, 0, 0, 0), group);
}

// The group numbers of the gallery's group controls.
constexpr int32_t kPadGroup = 1;
constexpr int32_t kPolarGroup = 2;
constexpr int32_t kSectorGroup = 3;
constexpr int32_t kKeyboardGroup = 4;
constexpr int32_t kSliderGroup = 5;
constexpr int32_t kCurveGroup = 6;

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

    // Group controls, each followed by its members, which the group lists in reverse
    // order. The XY pad's 12-pixel handle moves over the whole pad, 1 at the top.
    withStyle(withTransparentHandle(withMoreWords(
                  withWords(withBitmaps(place(13, kGalleryPadX, 8, 426, 164, 86),
                                        kGalleryPadSurface, kGalleryPadHandle),
                            kPadGroup, 0, 74, 0),
                  152)),
              0x40),
    member(14, kPadGroup, kGalleryPadX),
    member(14, kPadGroup, kGalleryPadY),
    // Round pads of 86 pixels: the handle's centre 6 to 34 pixels from the middle.
    withTransparentHandle(withMoreWords(
        withWords(withBitmaps(place(15, kGalleryAngle, 227, 426, 86, 86), kGalleryPolarSurface,
                              kGalleryPadHandle),
                  kPolarGroup, 6, 34, 0),
        0, 12, 12)),
    member(16, kPolarGroup, kGalleryDistance),
    member(16, kPolarGroup, kGalleryAngle),
    // Handles of 8 to 12 pixels; the sector shows the glow.
    withTransparentHandle(withMoreWords(
        withWords(withBitmaps(place(17, kGallerySectorAngle, 407, 426, 86, 86),
                              kGalleryPolarSurface, kGallerySectorHandles),
                  kSectorGroup, 6, 34, 0),
        0, kGallerySectorGlow, 0, 8, 8, 5)),
    member(18, kSectorGroup, kGallerySectorWidth),
    member(18, kSectorGroup, kGallerySectorSize),
    member(18, kSectorGroup, kGallerySectorDistance),
    member(18, kSectorGroup, kGallerySectorAngle),
    // Two octaves of 11-pixel keys, 56 tall, the black keys 34 of them.
    withWords(withBitmaps(place(4, kGalleryNote1, 553, 441, 154, 56), kGalleryKeyboard,
                          kGalleryKeyMarkers),
              kKeyboardGroup, 56, 34, 2),
    member(5, kKeyboardGroup, kGalleryNote3),
    member(5, kKeyboardGroup, kGalleryNote2),
    member(5, kKeyboardGroup, kGalleryNote1),
    // Three 10 x 20 handles two pixels down the track, 140 pixels of travel, 0 at the
    // left; the list's first handle is the leftmost.
    withStyle(withWords(withBitmaps(withOrigin(place(22, kGalleryHandle1, 15, 577, 150, 24), 0, 2),
                                    kGallerySliderTrack, kGallerySliderHandle),
                        kSliderGroup, 0, 140),
              0x08),
    member(23, kSliderGroup, kGalleryHandle3),
    member(23, kSliderGroup, kGalleryHandle2),
    member(23, kSliderGroup, kGalleryHandle1),
    // Four points whose 9-pixel handles are drawn with white left out.
    withTransparentDrawing(withWords(withBitmaps(place(6, kGalleryCurveX0, 188, 546, 164, 86),
                                                 kGalleryCurveSheet, kGalleryCurveHandle),
                                     kCurveGroup, 4)),
    member(7, kCurveGroup, kGalleryCurveX0),
    member(7, kCurveGroup, kGalleryCurveY0),
    member(7, kCurveGroup, kGalleryCurveX1),
    member(7, kCurveGroup, kGalleryCurveY1),
    member(7, kCurveGroup, kGalleryCurveX2),
    member(7, kCurveGroup, kGalleryCurveY2),
    member(7, kCurveGroup, kGalleryCurveX3),
    member(7, kCurveGroup, kGalleryCurveY3),
};
const int kGalleryRecordCount = int(sizeof GalleryLayoutTable / sizeof GalleryLayoutTable[0]);
