/*
 * Paints the surfaces, handles and markers of the group controls, each function filling and
 * returning a canvas of its own. Surfaces are opaque and may use blended lines. Handles and key
 * markers lie on pure white and are set pixel by pixel, because a softened edge would mix with the
 * white into colours that a transparent draw no longer leaves out. Strips stack their frames from
 * top to bottom.
 */
#include <cmath>
#include <numbers>

#include "tools/gallery_artwork/gallery_artwork.h"
#include "tools/gallery_artwork/gallery_colours.h"

namespace artwork {

namespace {

// The key colour that transparent draws leave out.
constexpr Colour kKey{255, 255, 255};
constexpr Colour kPaper{206, 212, 220};
constexpr Colour kInk{120, 128, 140};
constexpr Colour kIvory{236, 232, 220};
constexpr Colour kEbony{24, 26, 30};

// A disc with hard edges on the key colour, so a transparent draw shows the disc and
// nothing of its square: a rim, a face and a small highlight.
void paintHardDisc(Canvas& canvas, int top, int size, Colour face) {
    // Distances are taken from pixel centres, which keeps the disc symmetric: at size 12 the
    // centre is 6, and columns 0 and 11 lie at -5.5 and +5.5.
    const float centre = float(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - centre;
            const float dy = float(y) + 0.5f - centre;
            const float d = std::sqrt(dx * dx + dy * dy);
            Colour c = kKey;
            if (d <= centre) c = scaled(face, 0.55f);
            if (d <= centre - 1.5f) c = face;
            // Tested last so that it overrides rim and face. The highlight sits up and to the left
            // and reaches at most about 0.8 of the radius, so it never spills onto the key colour.
            if (std::hypot(dx + centre * 0.35f, dy + centre * 0.35f) <= centre * 0.3f) {
                c = mix(face, Colour{255, 250, 240}, 0.6f);
            }
            canvas.set(x, top + y, c);
        }
    }
}

// A round green marker with hard edges, so only the marker shows when drawn
// transparently.
void paintMarker(Canvas& canvas, PointF centre, float radius) {
    // The box is a pixel wider than the circle on each side, and the distance test picks the
    // pixels. Those outside the radius are left untouched.
    for (int y = int(centre.y - radius) - 1; y <= int(centre.y + radius) + 1; ++y) {
        for (int x = int(centre.x - radius) - 1; x <= int(centre.x + radius) + 1; ++x) {
            const float d = std::hypot(float(x) + 0.5f - centre.x, float(y) + 0.5f - centre.y);
            if (d <= radius) canvas.set(x, y, d <= radius - 1.0f ? kGalleryGreen : scaled(kGalleryGreen, 0.6f));
        }
    }
}

// Lines start one spacing in, so none lies on the left or top edge: 164 columns at spacing 12 get
// lines at 12 to 156. The spacing must be positive or the loops would not end.
void paintGrid(Canvas& canvas, int spacing, Colour line, float opacity) {
    for (int x = spacing; x < canvas.width(); x += spacing) {
        canvas.fillRect(x, 0, 1, canvas.height(), line, opacity);
    }
    for (int y = spacing; y < canvas.height(); y += spacing) {
        canvas.fillRect(0, y, canvas.width(), 1, line, opacity);
    }
}

// Concentric rings and spokes every 45 degrees around the middle of a round pad.
void paintRings(Canvas& canvas, float inner, float outer) {
    const PointF centre{float(canvas.width()) / 2.0f, float(canvas.height()) / 2.0f};
    canvas.fillCircle(centre, outer + 5.0f, Colour{34, 40, 48});
    // Each ring is an ink disc refilled with the pad colour 1.2 pixels further in across its width
    // halved, so the order must run from the outside in, or a larger refill would wipe out the
    // smaller rings. Radii 6 and 34 give rings at 34, 20 and 6.
    for (float r : {outer, (inner + outer) / 2.0f, inner}) {
        canvas.fillCircle(centre, r + 0.6f, kInk, 0.5f);
        canvas.fillCircle(centre, r - 0.6f, Colour{34, 40, 48});
    }
    // Drawn after the rings, whose fills would cover them. Angle 0 points down, since y grows
    // downwards.
    for (int k = 0; k < 8; ++k) {
        const float a = float(k) * std::numbers::pi_v<float> / 4.0f;
        canvas.strokeLine({centre.x + std::sin(a) * inner, centre.y + std::cos(a) * inner},
                          {centre.x + std::sin(a) * outer, centre.y + std::cos(a) * outer}, 1.0f,
                          kInk, 0.35f);
    }
}

}  // namespace

Canvas paintPadSurface(int width, int height) {
    Canvas pad(width, height, Colour{34, 40, 48});
    paintGrid(pad, 12, kInk, 0.25f);
    pad.fillRect(width / 2, 0, 1, height, kInk, 0.5f);
    pad.fillRect(0, height / 2, width, 1, kInk, 0.5f);
    return pad;
}

Canvas paintHandleDisc(int size) {
    Canvas disc(size, size, kKey);
    paintHardDisc(disc, 0, size, kGalleryAmber);
    return disc;
}

Canvas paintHandleDiscStrip(int baseSize, int count) {
    int height = 0;
    for (int k = 0; k < count; ++k) height += baseSize + k;
    // As wide as the largest disc. Base size 8 and count 5 give a strip 12 wide and 50 high, with
    // discs starting at rows 0, 8, 17, 27 and 38.
    Canvas strip(baseSize + count - 1, height, kKey);
    // The step adds the height of the disc just drawn, so top must be advanced before k.
    for (int k = 0, top = 0; k < count; top += baseSize + k, ++k) {
        paintHardDisc(strip, top, baseSize + k, kGalleryGreen);
    }
    return strip;
}

Canvas paintPolarSurface(int size, float inner, float outer) {
    Canvas pad(size, size, kGalleryWell);
    paintRings(pad, inner, outer);
    return pad;
}

Canvas paintSectorGlow(int size, float outer) {
    Canvas glow(size, size, kGalleryWell);
    // An inner radius of 0 lets the spokes run to the middle.
    paintRings(glow, 0.0f, outer);
    const PointF centre{float(size) / 2.0f, float(size) / 2.0f};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(float(x) + 0.5f - centre.x, float(y) + 0.5f - centre.y);
            // Reaches 1 at the edge of the disc that paintRings fills, outer + 5. The glow is
            // amber at 0.55 opacity in the middle, about 0.41 halfway out and nothing from the
            // edge on, so the corners keep the well colour.
            const float t = std::fmin(d / (outer + 5.0f), 1.0f);
            glow.blend(x, y, mix(kGalleryAmber, kGalleryRed, t), 0.55f * (1.0f - t * t));
        }
    }
    return glow;
}

Canvas paintKeyboard(int whiteKeys, int keyWidth, int height, int blackHeight) {
    Canvas keys(whiteKeys * keyWidth, height, kGalleryGroove);
    for (int k = 0; k < whiteKeys; ++k) {
        // Keys start above the canvas so that only their lower corners look rounded. They end one
        // row short of the bottom and are a pixel narrower than their pitch, which lets the groove
        // show between them.
        keys.fillRoundedRect(float(k * keyWidth) + 0.5f, -3.0f, float(keyWidth) - 1.0f,
                             float(height) + 2.0f, 2.0f, kIvory);
        keys.fillRect(k * keyWidth + 1, height - 4, keyWidth - 2, 3, scaled(kIvory, 0.85f));
    }
    // A black key over every gap but those after E and B.
    for (int k = 0; k + 1 < whiteKeys; ++k) {
        // Counting white keys from C, 2 is E and 6 is B. Fourteen white keys have 13 gaps, of
        // which 2, 6 and 9 are skipped, leaving ten black keys.
        if (k % 7 == 2 || k % 7 == 6) continue;
        const float centre = float((k + 1) * keyWidth);
        const float width = float(keyWidth) * 0.64f;
        keys.fillRoundedRect(centre - width / 2.0f, -3.0f, width, float(blackHeight) + 3.0f, 1.5f,
                             kEbony);
        keys.fillRect(int(centre - width / 2.0f) + 1, blackHeight - 4, int(width) - 1, 2,
                      Colour{70, 74, 82});
    }
    return keys;
}

// Each note has a frame of the keyboard's full height, and note 0 is a C. The positions repeat the
// geometry of paintKeyboard, so key sizes must be the same in both calls.
Canvas paintKeyMarkers(int whiteKeys, int keyWidth, int height, int blackHeight, int notes) {
    static constexpr int kWhiteOffsets[] = {0, 2, 4, 5, 7, 9, 11};
    Canvas strip(whiteKeys * keyWidth, height * notes, kKey);
    for (int note = 0; note < notes; ++note) {
        const int octave = note / 12;
        const int semitone = note % 12;
        // Stays -1 for a black key, which passes the range test below and selects the second
        // branch.
        int white = -1;
        for (int i = 0; i < 7; ++i) {
            if (kWhiteOffsets[i] == semitone) white = octave * 7 + i;
        }
        // The top C lies beyond the keys shown: its frame stays empty.
        if (white >= whiteKeys) continue;
        const float y = float(note * height);
        if (white >= 0) {
            const float x = float(white * keyWidth) + float(keyWidth) / 2.0f;
            paintMarker(strip, {x, y + float(height) - 10.0f}, float(keyWidth) * 0.3f);
        } else {
            // A black key sits over the gap after the white key below it.
            int below = 0;
            for (int i = 0; i < 7; ++i) {
                if (kWhiteOffsets[i] < semitone) below = i;
            }
            // The marker is centred on the boundary between two white keys. Note 13 is octave 1,
            // semitone 1, so below is 0 and, with keys 11 wide, x is (7 + 0 + 1) * 11 = 88.
            const float x = float((octave * 7 + below + 1) * keyWidth);
            paintMarker(strip, {x, y + float(blackHeight) - 8.0f}, float(keyWidth) * 0.25f);
        }
    }
    return strip;
}

Canvas paintCurveSheet(int width, int height) {
    Canvas sheet(width, height, kPaper);
    paintGrid(sheet, 13, kInk, 0.35f);
    sheet.bevel(0, 0, width, height, -20.0f);
    return sheet;
}

}  // namespace artwork
