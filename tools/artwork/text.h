// Text for the artwork: TrueType faces rasterised with stb_truetype into coverage
// masks, which are then laid onto the canvas (straight or turned to read upwards).
#pragma once

#include <string>
#include <vector>

#include "tools/artwork/canvas.h"

namespace artwork {

// Coverage (0..1) of a line of text; the baseline is row `baseline`.
struct TextMask {
    int width = 0;
    int height = 0;
    int baseline = 0;
    std::vector<float> coverage;

    float at(int x, int y) const { return coverage[size_t(y) * size_t(width) + size_t(x)]; }
};

class Font {
public:
    // Reads a .ttf file; throws std::runtime_error when it cannot be read or parsed.
    explicit Font(const std::string& path);
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // Pixel height is the distance from the highest ascender to the lowest
    // descender; tracking is extra space after every character, in pixels.
    TextMask render(const std::string& utf8, float pixelHeight, float tracking = 0.0f) const;

private:
    struct Impl;
    Impl* impl_;
};

enum class TextEffect {
    Flat,      // the colour alone
    Engraved,  // cut into the panel: a light rim below
    Embossed,  // standing on the panel: a dark shadow below right
};

// Left edge at x, baseline at y.
void drawText(Canvas& canvas, const TextMask& mask, int x, int y, Colour colour,
              TextEffect effect = TextEffect::Flat, float opacity = 1.0f);
// Turned a quarter to the left, reading from bottom to top: the baseline runs up the
// column x, the text starts at row y.
void drawTextUpwards(Canvas& canvas, const TextMask& mask, int x, int y, Colour colour,
                     TextEffect effect = TextEffect::Flat, float opacity = 1.0f);

}  // namespace artwork
