/*
 * Paints the images for the gallery's controls, each on a canvas first filled with kGalleryWell so
 * that its background matches the panel's wells. Controls with several states become a vertical
 * strip of equal frames, where state k starts at row k times the frame height and everything in it
 * is placed relative to that row. Bars, fader tracks and fader handles are single images. Within a
 * frame the shapes go from back to front, so the order of the calls decides what stays visible.
 */
#include <cmath>
#include <numbers>

#include "tools/gallery_artwork/gallery_artwork.h"
#include "tools/gallery_artwork/gallery_colours.h"

namespace artwork {

namespace {

// A colour along the meter scale: green, then amber, red at the top end.
Colour scaleColour(float t) {
    // Both halves meet at pure amber when t is 0.6. As examples, 0.3 is halfway from green to
    // amber and 0.8 halfway from amber to red. Callers keep t within 0 to 1.
    return t < 0.6f ? mix(kGalleryGreen, kGalleryAmber, t / 0.6f)
                    : mix(kGalleryAmber, kGalleryRed, (t - 0.6f) / 0.4f);
}

// A raised metal cap.
void paintCap(Canvas& canvas, float left, float top, float width, float height) {
    canvas.fillRoundedRect(left, top, width, height, 2.0f, kGalleryMetal);
    canvas.bevelRoundedRect(left, top, width, height, 2.0f, 40.0f);
}

}  // namespace

// Needs at least two frames, because the sweep is divided by frames - 1. The innermost disc has
// radius size / 2 - 14, so size must be above 28.
Canvas paintKnobStrip(int frames, int size) {
    Canvas strip(size, size * frames, kGalleryWell);
    // The margin of 5 holds the scale dots: they reach radius + 4.1, which for size 48 is 23.1 of
    // the 24 pixels available.
    const float radius = float(size) / 2.0f - 5.0f;
    for (int k = 0; k < frames; ++k) {
        const PointF centre{float(size) / 2.0f, float(k * size) + float(size) / 2.0f};
        // The pointer turns clockwise through the top, from bearing 225 to 135.
        const float bearing = (-135.0f + 270.0f * float(k) / float(frames - 1)) *
                              std::numbers::pi_v<float> / 180.0f;
        // Bearing 0 is straight up and y grows downwards, hence sine for x and negated cosine for
        // y. The first frame, at -135 degrees, gives about (-0.71, 0.71), the lower left.
        const PointF along{std::sin(bearing), -std::cos(bearing)};
        // The lit scale around the knob up to the pointer.
        for (int step = 0; step <= 27; ++step) {
            // 28 dots, 10 degrees apart, span exactly the pointer's sweep from -135 to 135.
            const float a = (-135.0f + 10.0f * float(step)) * std::numbers::pi_v<float> / 180.0f;
            // The tolerance absorbs rounding, so a dot right at the pointer, such as the last one
            // in the last frame, still lights.
            const bool lit = a <= bearing + 1e-4f;
            const PointF dot{centre.x + std::sin(a) * (radius + 3.0f),
                             centre.y - std::cos(a) * (radius + 3.0f)};
            // The colour depends on the dot's place and not on the frame, so a dot keeps its
            // colour once lit.
            strip.fillCircle(dot, 1.1f, lit ? scaleColour(float(step) / 27.0f) : kGalleryPanel);
        }
        strip.fillCircle(centre, radius, Colour{70, 76, 86});
        strip.fillCircle(centre, radius - 3.0f, Colour{92, 99, 110});
        strip.fillCircle({centre.x - 2.0f, centre.y - 2.0f}, radius - 9.0f, Colour{108, 116, 128});
        strip.strokeLine({centre.x + along.x * radius * 0.3f, centre.y + along.y * radius * 0.3f},
                         {centre.x + along.x * (radius - 2.0f), centre.y + along.y * (radius - 2.0f)},
                         3.0f, kGalleryLabel);
    }
    return strip;
}

// Frame k shows the cap on position k, counted from the left, and small dots on the others. The
// cap is 18 pixels square, so a height below 18 would spill into the neighbouring frame.
Canvas paintHorizontalSwitchStrip(int positions, int width, int height) {
    Canvas strip(width, height * positions, kGalleryWell);
    const float column = float(width) / float(positions);
    for (int k = 0; k < positions; ++k) {
        const float top = float(k * height);
        // The groove runs from 3 pixels before the first mark to 3 past the last. With width 90
        // and three positions the marks are at 15, 45 and 75, and the groove covers 12 to 78.
        strip.fillRoundedRect(column / 2.0f - 3.0f, top + float(height) / 2.0f - 3.0f,
                              float(width) - column + 6.0f, 6.0f, 3.0f, kGalleryGroove);
        for (int i = 0; i < positions; ++i) {
            const PointF mark{column * (float(i) + 0.5f), top + float(height) / 2.0f};
            if (i == k) {
                strip.fillRoundedRect(mark.x - 9.0f, mark.y - 9.0f, 18.0f, 18.0f, 4.0f,
                                      kGalleryGreen);
                strip.bevelRoundedRect(mark.x - 9.0f, mark.y - 9.0f, 18.0f, 18.0f, 4.0f, 40.0f);
            } else {
                strip.fillCircle(mark, 2.5f, kGalleryMetal);
            }
        }
    }
    return strip;
}

Canvas paintVerticalSwitchStrip(int positions, int width, int frameHeight) {
    Canvas strip(width, frameHeight * positions, kGalleryWell);
    const float row = float(frameHeight) / float(positions);
    for (int k = 0; k < positions; ++k) {
        const float top = float(k * frameHeight);
        // Same groove as in the horizontal strip, turned upright. A frame height of 60 with three
        // positions puts the marks at 50, 30 and 10 below the frame's top, and the groove covers 7
        // to 53.
        strip.fillRoundedRect(float(width) / 2.0f - 3.0f, top + row / 2.0f - 3.0f, 6.0f,
                              float(frameHeight) - row + 6.0f, 3.0f, kGalleryGroove);
        for (int i = 0; i < positions; ++i) {
            // Positions count up from the bottom row.
            const PointF mark{float(width) / 2.0f, top + float(frameHeight) - row * (float(i) + 0.5f)};
            if (i == k) {
                strip.fillRoundedRect(mark.x - 9.0f, mark.y - 9.0f, 18.0f, 18.0f, 4.0f,
                                      kGalleryAmber);
                strip.bevelRoundedRect(mark.x - 9.0f, mark.y - 9.0f, 18.0f, 18.0f, 4.0f, 40.0f);
            } else {
                strip.fillCircle(mark, 2.5f, kGalleryMetal);
            }
        }
    }
    return strip;
}

Canvas paintToggle(int width, int halfHeight) {
    Canvas toggle(width, 2 * halfHeight, kGalleryWell);
    for (int half = 0; half < 2; ++half) {
        const float top = float(half * halfHeight);
        const bool on = half == 1;  // the upper half shows 0
        toggle.fillRoundedRect(3.0f, top + 3.0f, float(width) - 6.0f, float(halfHeight) - 6.0f,
                               4.0f, Colour{60, 66, 76});
        toggle.bevelRoundedRect(3.0f, top + 3.0f, float(width) - 6.0f, float(halfHeight) - 6.0f,
                                4.0f, 30.0f);
        // The pivot sits 4 pixels below the middle of its half. With halfHeight 40 it is at 24,
        // and the tip is at 9 when on and 35 when off.
        const PointF pivot{float(width) / 2.0f, top + float(halfHeight) / 2.0f + 4.0f};
        const PointF tip{pivot.x, on ? top + 9.0f : top + float(halfHeight) - 5.0f};
        toggle.fillCircle(pivot, 6.0f, kGalleryGroove);
        toggle.strokeLine(pivot, tip, 4.0f, kGalleryMetal);
        toggle.fillCircle(tip, 4.0f, kGalleryLabel);
        toggle.fillCircle({float(width) - 8.0f, top + 9.0f}, 2.5f,
                          on ? kGalleryGreen : Colour{30, 50, 30});
    }
    return toggle;
}

Canvas paintButtonFrames(const Fonts& fonts, int width, int frameHeight) {
    Canvas frames(width, 2 * frameHeight, kGalleryWell);
    // Rendered once, since both frames draw the same mask and differ only in position and colour.
    const TextMask label = fonts.small.render("PUSH", 11.0f);
    for (int k = 0; k < 2; ++k) {
        const bool pressed = k == 1;
        const float top = float(k * frameHeight);
        frames.fillRoundedRect(2.0f, top + 2.0f, float(width) - 4.0f, float(frameHeight) - 4.0f,
                               5.0f, pressed ? Colour{70, 110, 60} : Colour{84, 92, 104});
        frames.bevelRoundedRect(2.0f, top + 2.0f, float(width) - 4.0f, float(frameHeight) - 4.0f,
                                5.0f, pressed ? -36.0f : 36.0f);
        // One pixel right and down, together with the inverted bevel, makes the pressed button
        // look sunk.
        const int shift = pressed ? 1 : 0;
        drawText(frames, label, (width - label.width) / 2 + shift,
                 k * frameHeight + frameHeight / 2 + 4 + shift,
                 pressed ? kGalleryGreen : kGalleryLabel);
    }
    return frames;
}

// The lit and unlit versions share segments and scale, so they line up pixel for pixel when one is
// shown over part of the other. The longer side must be at least 2 pixels, as the scale divides by
// length - 1.
Canvas paintBar(int width, int height, bool lit) {
    Canvas bar(width, height, kGalleryWell);
    // A square bar counts as horizontal.
    const bool upright = height > width;
    const int length = upright ? height : width;
    // Segments of four pixels, three lit and one dark.
    for (int i = 0; i < length; ++i) {
        // Skipped pixels keep the well colour. Gaps fall at 3, 7, 11 and so on, counted from the
        // top or the left.
        if (i % 4 == 3) continue;
        // Upright bars grow from the bottom: the scale runs upwards.
        const float t = upright ? 1.0f - float(i) / float(length - 1) : float(i) / float(length - 1);
        const Colour c = lit ? scaleColour(t) : scaled(scaleColour(t), 0.22f);
        if (upright)
            bar.fillRect(1, i, width - 2, 1, c);
        else
            bar.fillRect(i, 1, 1, height - 2, c);
    }
    return bar;
}

Canvas paintLampStrip(int frames, int size) {
    Canvas strip(size, size * frames, kGalleryWell);
    for (int k = 0; k < frames; ++k) {
        // Runs from 0 in the first frame to 1 in the last, which needs at least two frames.
        const float glow = float(k) / float(frames - 1);
        const PointF centre{float(size) / 2.0f, float(k * size) + float(size) / 2.0f};
        // The halo has zero opacity in the first frame, so an unlit lamp casts no glow.
        strip.fillCircle(centre, float(size) / 2.0f - 1.0f, kGalleryRed, 0.25f * glow);
        strip.fillCircle(centre, float(size) / 2.0f - 5.0f, mix(Colour{60, 20, 18}, kGalleryRed, glow));
        strip.fillCircle({centre.x - 2.0f, centre.y - 2.0f}, 2.5f, Colour{255, 220, 200},
                         0.2f + 0.7f * glow);
    }
    return strip;
}

Canvas paintLevelStrip(const Fonts& fonts, int width, int frameHeight) {
    // Names and colours are paired by index, and the strip height and loop below use the same
    // count of three.
    static const char* const kLevels[] = {"LOW", "MID", "HIGH"};
    static const Colour kColours[] = {kGalleryGreen, kGalleryAmber, kGalleryRed};
    Canvas strip(width, frameHeight * 3, kGalleryWell);
    for (int k = 0; k < 3; ++k) {
        const TextMask text = fonts.small.render(kLevels[k], 13.0f);
        const float top = float(k * frameHeight);
        strip.fillRoundedRect(1.0f, top + 1.0f, float(width) - 2.0f, float(frameHeight) - 2.0f,
                              4.0f, scaled(kColours[k], 0.25f));
        strip.fillCircle({9.0f, top + float(frameHeight) / 2.0f}, 4.0f, kColours[k]);
        // Centres the text in the space right of the dot. With width 80 and a text 30 wide it
        // starts at 18 + 62 / 2 - 15 = 34.
        drawText(strip, text, 18 + (width - 18 - text.width) / 2, k * frameHeight + frameHeight / 2 + 5,
                 kColours[k]);
    }
    return strip;
}

Canvas paintFaderTrack(int width, int height) {
    Canvas track(width, height, kGalleryWell);
    const bool upright = height > width;
    if (upright) {
        track.fillRoundedRect(float(width) / 2.0f - 2.0f, 2.0f, 4.0f, float(height) - 4.0f, 2.0f,
                              kGalleryGroove);
        // Ticks keep to the left edge, clear of the central groove. For height 100 they run from 6
        // to 86, as 96 already fails the test.
        for (int y = 6; y < height - 4; y += 10) track.fillRect(1, y, 3, 1, kGalleryMetal, 0.5f);
    } else {
        track.fillRoundedRect(2.0f, float(height) / 2.0f - 2.0f, float(width) - 4.0f, 4.0f, 2.0f,
                              kGalleryGroove);
        for (int x = 6; x < width - 4; x += 10) track.fillRect(x, 1, 1, 3, kGalleryMetal, 0.5f);
    }
    return track;
}

Canvas paintFaderHandle(int width, int height) {
    Canvas handle(width, height, kGalleryWell);
    // The cap fills the whole canvas, so only its rounded corners show the well colour.
    paintCap(handle, 0.0f, 0.0f, float(width), float(height));
    // The grip line follows the longer side, and a square handle gets the vertical one.
    if (height < width)
        handle.fillRect(2, height / 2, width - 4, 1, kGalleryGroove);
    else
        handle.fillRect(width / 2, 2, 1, height - 4, kGalleryGroove);
    return handle;
}

}  // namespace artwork
