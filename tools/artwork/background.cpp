/*
 * Paints the editor's panel in layers from back to front. The base sets every pixel, and the
 * plate, lettering, scope, faders and other details are then drawn over it, so the order of calls
 * in paintBackground decides what covers what. Fader grooves, ticks and value displays take their
 * positions from the shared panel layout, while the decorations use fixed coordinates. Most
 * recessed parts are made the same way: a dark translucent fill, then a bevel of negative
 * strength.
 */
#include "tools/artwork/background.h"

#include <cmath>
#include <numbers>
#include <string>

#include "tools/artwork/noise.h"
#include "tools/artwork/panel_layout.h"
#include "tools/artwork/symbols.h"

namespace artwork {

namespace {

constexpr Colour kPanelTop{36, 62, 33};
constexpr Colour kPanelBottom{19, 35, 19};
constexpr Colour kInk{198, 224, 160};       // printed lettering
constexpr Colour kDimInk{128, 158, 108};    // secondary lettering
constexpr Colour kLime{156, 212, 74};       // accents, the title
constexpr Colour kDeep{6, 13, 7};           // slots, recesses
constexpr Colour kScreen{9, 22, 11};        // the grain scope's glass

// The section that holds the faders, a plate set into the panel.
constexpr float kPlateLeft = 101.5f, kPlateTop = 13.5f, kPlateWidth = 151.0f,
                kPlateHeight = 231.0f;

// The grain scope at the left.
constexpr int kScopeLeft = 24, kScopeTop = 50, kScopeWidth = 68, kScopeHeight = 56;

void paintBase(Canvas& canvas) {
    const std::vector<float> streaks = brushedField(canvas.width(), canvas.height(), 0x77617270ull);
    for (int y = 0; y < canvas.height(); ++y) {
        // Runs from 0 on the top row to 1 on the bottom row, which needs a canvas more than one
        // row high.
        const float t = float(y) / float(canvas.height() - 1);
        for (int x = 0; x < canvas.width(); ++x) {
            // Light from the upper middle, falling off towards the corners.
            const float dx = (x - 170.0f) / 230.0f;
            const float dy = (y - 20.0f) / 260.0f;
            // Strongest, at 9, around (170, 20) and zero from the edge of an ellipse outwards. At
            // the bottom left corner (0, 254) dx is -0.74 and dy is 0.9, so the squares add up to
            // 1.36; without the clamp the corner would be darkened instead.
            const float glow = std::max(0.0f, 1.0f - (dx * dx + dy * dy)) * 9.0f;
            Colour c = mix(kPanelTop, kPanelBottom, t);
            const float grain = streaks[size_t(y) * size_t(canvas.width()) + size_t(x)] * 4.0f;
            // Green takes the largest share of both light and grain, which keeps them in the
            // panel's own tint.
            c = {c.r + glow * 0.7f + grain, c.g + glow + grain * 1.25f, c.b + glow * 0.6f + grain};
            canvas.set(x, y, c);
        }
    }
    // The edges come after the loop, because set() would overwrite them.
    canvas.bevel(0, 0, canvas.width(), canvas.height(), 34.0f, 2);
    canvas.fillRect(0, canvas.height() - 1, canvas.width(), 1, kDeep, 0.6f);
    canvas.fillRect(canvas.width() - 1, 0, 1, canvas.height(), kDeep, 0.6f);
}

// A dark disc shifted down and right is the shadow, and a pale one shifted up and left is the
// shine. The angle of the slot is in radians.
void paintScrew(Canvas& canvas, PointF centre, float angle) {
    canvas.fillCircle({centre.x + 0.6f, centre.y + 0.8f}, 3.6f, kDeep, 0.55f);
    canvas.fillCircle(centre, 3.4f, Colour{92, 112, 88});
    canvas.fillCircle({centre.x - 0.6f, centre.y - 0.7f}, 2.3f, Colour{150, 170, 142}, 0.55f);
    // Half the slot's length. At 2.6 it stays inside the head, whose radius is 3.4.
    const float cx = std::cos(angle) * 2.6f, cy = std::sin(angle) * 2.6f;
    canvas.strokeLine({centre.x - cx, centre.y - cy}, {centre.x + cx, centre.y + cy}, 1.1f,
                      Colour{28, 36, 28});
}

void paintPlate(Canvas& canvas) {
    canvas.fillRoundedRect(kPlateLeft, kPlateTop, kPlateWidth, kPlateHeight, 5.0f, kDeep, 0.22f);
    canvas.bevelRoundedRect(kPlateLeft, kPlateTop, kPlateWidth, kPlateHeight, 5.0f, -30.0f);
    // A second, weaker edge one pixel further out. Its radius is also one larger, so the two
    // corner curves run parallel.
    canvas.bevelRoundedRect(kPlateLeft - 1.0f, kPlateTop - 1.0f, kPlateWidth + 2.0f,
                            kPlateHeight + 2.0f, 6.0f, -12.0f);
}

void centredText(Canvas& canvas, const TextMask& mask, float centreX, int baseline, Colour colour,
                 TextEffect effect, float opacity = 1.0f) {
    // Rounds the left edge to a whole pixel: a mask 25 wide centred on 57.5 starts at 45, and one
    // 24 wide starts at 46.
    drawText(canvas, mask, int(std::lround(centreX - mask.width / 2.0f)), baseline, colour, effect,
             opacity);
}

void paintTitle(Canvas& canvas, const Fonts& fonts) {
    const TextMask title = fonts.title.render("warpfx", 27.0f, -0.3f);
    drawText(canvas, title, 22, 30, kLime, TextEffect::Embossed);
    const TextMask tagline = fonts.small.render("GRAIN WARPER", 7.0f, 1.5f);
    drawText(canvas, tagline, 24, 41, kDimInk, TextEffect::Engraved);
}

// A little oscilloscope of the grains being played: reversed waves under Hann windows
// at half overlap, as the engine cuts them.
void paintScope(Canvas& canvas) {
    const float l = kScopeLeft, t = kScopeTop, w = kScopeWidth, h = kScopeHeight;
    canvas.fillRoundedRect(l - 2, t - 2, w + 4, h + 4, 3.0f, kDeep, 0.85f);
    canvas.bevelRoundedRect(l - 2, t - 2, w + 4, h + 4, 3.0f, -26.0f);
    canvas.fillRoundedRect(l, t, w, h, 2.0f, kScreen);
    for (int gx = 1; gx < 6; ++gx) {
        // Multiplying before dividing spreads the rounding: the lines fall 11, 22, 34, 45 and 56
        // pixels in. Dividing first would give steps of 11 and leave a wide last cell.
        canvas.fillRect(kScopeLeft + gx * kScopeWidth / 6, kScopeTop + 1, 1, kScopeHeight - 2,
                        Colour{40, 78, 40}, 0.35f);
    }
    for (int gy = 1; gy < 4; ++gy) {
        // The middle line is stronger because it is the zero line that the waves swing about.
        canvas.fillRect(kScopeLeft + 1, kScopeTop + gy * kScopeHeight / 4, kScopeWidth - 2, 1,
                        Colour{40, 78, 40}, gy == 2 ? 0.6f : 0.35f);
    }
    const float mid = t + h / 2.0f;
    constexpr int kGrains = 4;
    // Each grain is two steps long and starts one step after the last, so four grains fill five
    // steps. With 64 usable pixels a step is 12.8, and the last grain ends at x = 90, two pixels
    // inside the glass.
    const float step = (w - 4.0f) / (kGrains + 1);
    for (int g = 0; g < kGrains; ++g) {
        const float x0 = l + 2.0f + step * g;
        const float length = 2.0f * step;
        std::vector<PointF> window, wave;
        for (int i = 0; i <= 60; ++i) {
            const float u = float(i) / 60.0f;
            // Zero at both ends and 1 in the middle, so neighbouring grains fade into each other.
            const float hann = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * u);
            // Peaks at 56 / 2 - 8 = 20 pixels, which leaves 8 free above and below.
            const float amplitude = (h / 2.0f - 8.0f) * hann;
            window.push_back({x0 + length * u, mid - amplitude});
            // Each grain reads its source backwards: the decay runs right to left.
            const float decay = 0.45f + 0.55f * u;
            // Gives the grains 3.0, 3.7, 4.4 and 5.1 cycles, so they don't look like copies.
            const float cycles = 3.0f + g * 0.7f;
            // The added g shifts each grain's phase. The curve still starts on the middle line,
            // because the window is zero there.
            wave.push_back({x0 + length * u,
                            mid - amplitude * decay *
                                      std::sin(2.0f * std::numbers::pi_v<float> * cycles * u + g)});
        }
        canvas.strokePolyline(window, 1.0f, Colour{90, 150, 60}, 0.45f);
        // A wide, faint stroke under the thin bright one makes the trace glow. Odd grains are
        // drawn dimmer below, so overlapping ones can be told apart.
        canvas.strokePolyline(wave, 2.6f, kLime, 0.16f);
        canvas.strokePolyline(wave, 1.05f, Colour{186, 240, 110}, g % 2 == 0 ? 0.95f : 0.7f);
    }
    // The glass catches the light along its top.
    for (int y = 0; y < kScopeHeight / 3; ++y) {
        // Fades over 18 rows, from an opacity of 0.06 at the top to about 0.005 on the last.
        canvas.fillRect(kScopeLeft + 1, kScopeTop + y, kScopeWidth - 2, 1, Colour{200, 255, 200},
                        0.06f * (1.0f - float(y) / (kScopeHeight / 3.0f)));
    }
}

void paintFeatureList(Canvas& canvas, const Fonts& fonts) {
    const char* lines[] = {"GRAINS 2 - 512", "REVERSE PLAY", "PITCH 0.5 - 2.0",
                           "STEREO ROOM"};
    // The baseline of the first line. The dots sit 2.5 pixels above it, near the middle of the
    // letters.
    int y = 122;
    for (const char* line : lines) {
        canvas.fillCircle({26.5f, y - 2.5f}, 1.3f, kLime, 0.9f);
        drawText(canvas, fonts.small.render(line, 7.0f, 0.35f), 31, y, kInk, TextEffect::Engraved,
                 0.85f);
        y += 11;
    }
}

// Signal flow, the way the engine runs it.
void paintSignalFlow(Canvas& canvas, const Fonts& fonts) {
    const char* stages[] = {"IN", "GRAIN", "ROOM", "OUT"};
    float y = 180.0f;
    for (int i = 0; i < 4; ++i) {
        // Only the two processing stages get a box; the input and output are bare, dimmer words.
        const bool box = i == 1 || i == 2;
        const TextMask mask = fonts.small.render(stages[i], 6.5f, 0.6f);
        if (box) {
            canvas.fillRoundedRect(36.5f, y - 7.5f, 42.0f, 11.0f, 2.0f, kDeep, 0.45f);
            canvas.bevelRoundedRect(36.5f, y - 7.5f, 42.0f, 11.0f, 2.0f, -22.0f);
        }
        centredText(canvas, mask, 57.5f, int(y), box ? kInk : kDimInk, TextEffect::Engraved);
        // No arrow follows the last stage. The tip ends at y + 9 and the next box begins at y + 17
        // - 7.5 = y + 9.5, so changing the spacing means changing the arrow too.
        if (i < 3) {
            canvas.strokeLine({57.5f, y + 4.0f}, {57.5f, y + 7.0f}, 1.0f, kDimInk);
            canvas.fillPolygon({{55.0f, y + 6.5f}, {60.0f, y + 6.5f}, {57.5f, y + 9.0f}}, kDimInk);
        }
        y += 17.0f;
    }
}

void paintSideStrip(Canvas& canvas, const Fonts& fonts) {
    canvas.fillRoundedRect(4.5f, 52.5f, 11.0f, 186.0f, 3.0f, kDeep, 0.5f);
    canvas.bevelRoundedRect(4.5f, 52.5f, 11.0f, 186.0f, 3.0f, -24.0f);
    const TextMask strip = fonts.label.render("GRAIN  \u00b7  WARP  \u00b7  ROOM", 9.0f, 1.6f);
    // Text that runs upwards starts at its lower end, so half its length is added to the middle
    // row 145. A strip 100 long starts at 195 and ends near 95.
    drawTextUpwards(canvas, strip, 13, 145 + strip.width / 2, kDimInk, TextEffect::Flat, 0.9f);
}

void paintGroupHeader(Canvas& canvas, const Fonts& fonts, const char* text, float left,
                      float right, int baseline) {
    const TextMask mask = fonts.small.render(text, 6.5f, 1.6f);
    const float centre = (left + right) / 2.0f;
    centredText(canvas, mask, centre, baseline, kDimInk, TextEffect::Engraved);
    // Half the text plus 3 pixels of air. For a mask 30 wide between 112 and 184 the centre is
    // 148, and the line breaks from 130 to 166.
    const float gap = mask.width / 2.0f + 3.0f;
    const float y = baseline - 2.5f;
    canvas.strokePolyline({{left, y + 3.0f}, {left, y}, {centre - gap, y}}, 1.0f, kDimInk, 0.7f);
    canvas.strokePolyline({{centre + gap, y}, {right, y}, {right, y + 3.0f}}, 1.0f, kDimInk, 0.7f);
}

// The groove the handle rides in, with a scale of eleven ticks at the positions the
// handle's centre line takes for values 1.0, 0.9, ... 0.0.
void paintSlot(Canvas& canvas, const FaderPlace& f) {
    const float centreX = f.x + kHandleOffsetX + 7.5f;
    // The handle's middle row, rounded down: a handle 21 rows high gives row 10.
    const int centreRow = kHandleHeight / 2;
    const float top = f.y + f.trackStart + centreRow - 6.0f;
    // The groove reaches 6 pixels past the handle's centre row at both ends. The extra pixel here
    // is the height of that row itself.
    const float bottom = f.y + f.trackEnd + centreRow + 7.0f;
    canvas.fillRoundedRect(centreX - 4.0f, top - 1.0f, 8.0f, bottom - top + 2.0f, 3.0f, kDeep, 0.28f);
    canvas.fillRoundedRect(centreX - 2.0f, top, 4.0f, bottom - top, 2.0f, kDeep);
    canvas.bevelRoundedRect(centreX - 3.0f, top - 1.0f, 6.0f, bottom - top + 2.0f, 3.0f, -26.0f);
    canvas.fillRect(int(centreX) - 1, int(top) + 3, 1, int(bottom - top) - 6, Colour{0, 0, 0}, 0.5f);
    const int track = f.trackEnd - f.trackStart;
    for (int k = 0; k <= 10; ++k) {
        // Rounds halves up to a whole row. With a travel of 145, the middle tick (k = 5) is at
        // 72.5 and lands on row 73.
        const int y = f.y + f.trackStart + centreRow + int(std::floor(track * k / 10.0 + 0.5));
        // Long, stronger ticks mark the values 1.0, 0.5 and 0.0.
        const bool major = k % 5 == 0;
        const int length = major ? 4 : 2;
        const float opacity = major ? 0.85f : 0.55f;
        // Left ticks end at column f.x + 4 whatever their length, and right ticks begin at f.x +
        // 12, so both grow away from the groove. The longest reach f.x + 1 and f.x + 15.
        canvas.fillRect(f.x + 5 - length, y, length, 1, kInk, opacity);
        canvas.fillRect(f.x + 12, y, length, 1, kInk, opacity);
        // A faint dark line one row lower makes the ticks look cut into the panel.
        canvas.fillRect(f.x + 5 - length, y + 1, length, 1, kDeep, 0.35f);
        canvas.fillRect(f.x + 12, y + 1, length, 1, kDeep, 0.35f);
    }
}

// The frame round a value display; the editor fills the inside itself.
void paintDisplayBezel(Canvas& canvas, const FaderPlace& f) {
    const float x = f.displayX, y = f.displayY;
    canvas.fillRoundedRect(x - 2.5f, y - 2.5f, kDisplayWidth + 5.0f, kDisplayHeight + 5.0f, 2.5f,
                           kDeep, 0.9f);
    canvas.bevelRoundedRect(x - 2.5f, y - 2.5f, kDisplayWidth + 5.0f, kDisplayHeight + 5.0f, 2.5f,
                            -30.0f);
    // One pixel larger on every side than the fill below, which leaves a thin border showing.
    canvas.fillRect(f.displayX - 1, f.displayY - 1, kDisplayWidth + 2, kDisplayHeight + 2,
                    Colour{36, 50, 14});
    canvas.fillRect(f.displayX, f.displayY, kDisplayWidth, kDisplayHeight,
                    Colour{kDisplayFill[0], kDisplayFill[1], kDisplayFill[2]});
}

void paintFaderSection(Canvas& canvas, const Fonts& fonts) {
    paintGroupHeader(canvas, fonts, "GRAIN", 112.0f, 184.0f, 23);
    paintGroupHeader(canvas, fonts, "ROOM", 199.0f, 244.0f, 23);
    for (int i = 0; i < kFaderCount; ++i) {
        const FaderPlace& f = kFaderPlaces[i];
        // The same centre column as in paintSlot, so that symbol, label and groove line up. A
        // change to one must be made in the other.
        const float centreX = f.x + kHandleOffsetX + 7.5f;
        drawParameterSymbol(canvas, i, {centreX, f.y - 8.0f}, kLime);
        centredText(canvas, fonts.label.render(f.label, 8.5f, 0.3f), centreX, f.y - 18, kInk,
                    TextEffect::Engraved);
        paintSlot(canvas, f);
        paintDisplayBezel(canvas, f);
    }
}

// Perforations in the right wing, as on a rack unit's vents.
void paintGrille(Canvas& canvas) {
    for (int row = 0; row < 34; ++row) {
        const float y = 22.0f + row * 6.0f;
        const int columns = row % 2 == 0 ? 8 : 7;
        // Odd rows start half a hole spacing (3.5) further in and have one hole fewer, which
        // staggers them evenly: even rows run from 263 to 312, odd ones from 266.5 to 308.5.
        const float x0 = row % 2 == 0 ? 263.0f : 266.5f;
        for (int c = 0; c < columns; ++c) {
            const PointF p{x0 + c * 7.0f, y};
            // The pale disc sits 0.8 lower and is mostly covered by the hole, so only a lit lower
            // rim remains.
            canvas.fillCircle({p.x, p.y + 0.8f}, 1.9f, Colour{150, 190, 140}, 0.16f);
            canvas.fillCircle(p, 1.8f, kDeep, 0.95f);
        }
    }
}

void paintBadge(Canvas& canvas, const Fonts& fonts) {
    const PointF c{287.5f, 229.5f};
    canvas.fillCircle({c.x + 0.8f, c.y + 1.0f}, 10.0f, kDeep, 0.6f);
    canvas.fillCircle(c, 10.0f, Colour{60, 96, 44});
    // Leaves a lighter ring 10 - 8.6 = 1.4 pixels wide.
    canvas.fillCircle(c, 8.6f, Colour{30, 54, 28});
    canvas.fillCircle({c.x - 1.5f, c.y - 2.0f}, 6.0f, Colour{120, 170, 90}, 0.12f);
    const TextMask fx = fonts.title.render("fx", 13.0f, -0.3f);
    centredText(canvas, fx, c.x, int(c.y) + 4, kLime, TextEffect::Embossed);
}

void paintCredit(Canvas& canvas, const Fonts& fonts) {
    const TextMask credit =
        fonts.small.render("warpfx  \u00b7  grain warper with room reverb", 7.0f, 0.45f);
    // Column 177 is the middle of the fader plate (101.5 + 151 / 2), and the baseline lies below
    // the plate's lower edge at 244.5.
    centredText(canvas, credit, 177.0f, 252, kDimInk, TextEffect::Engraved, 0.95f);
}

}  // namespace

Canvas paintBackground(const Fonts& fonts) {
    Canvas canvas(kPanelWidth, kPanelHeight);
    // Must come first, because it replaces every pixel.
    paintBase(canvas);
    paintPlate(canvas);
    paintTitle(canvas, fonts);
    paintScope(canvas);
    paintFeatureList(canvas, fonts);
    paintSignalFlow(canvas, fonts);
    paintSideStrip(canvas, fonts);
    paintFaderSection(canvas, fonts);
    paintGrille(canvas);
    // Has to follow the grille: the last row of holes, at y = 220, has one at x = 287.5, just
    // where the top of the badge covers it.
    paintBadge(canvas, fonts);
    paintCredit(canvas, fonts);
    // Each screw sits 7.5 pixels in from both edges of a 320 by 255 panel. The angles differ so
    // that the slots don't line up.
    paintScrew(canvas, {7.5f, 7.5f}, 0.6f);
    paintScrew(canvas, {312.5f, 7.5f}, 2.1f);
    paintScrew(canvas, {7.5f, 247.5f}, 1.2f);
    paintScrew(canvas, {312.5f, 247.5f}, 0.2f);
    return canvas;
}

}  // namespace artwork
