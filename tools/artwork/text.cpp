/*
 * Turns a line of UTF-8 text into a coverage mask with stb_truetype and blends such masks onto a
 * canvas. Font keeps the face in memory, and its render method decodes the text, measures it and
 * then rasterises it glyph by glyph. Both drawing functions pass through drawWithEffect, which
 * lays the mask once for a rim or shadow if the effect has one and once for the text itself. The
 * mask holds no colour, so one rendering can be laid several times.
 */
#include "tools/artwork/text.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace artwork {

// The info structure points into bytes, so the vector must stay unchanged for as long as info is
// used.
struct Font::Impl {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

namespace {

// The code points of a UTF-8 string; malformed bytes stand for themselves.
std::vector<int> codePoints(const std::string& utf8) {
    std::vector<int> out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The high bits of the first byte give the sequence length: 0xC3 >> 5 is 6, so two bytes.
        // A stray continuation byte matches no pattern and counts as one.
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        // A sequence cut off by the end of the string is taken as a single byte, which keeps the
        // loop below inside the string.
        if (i + size_t(length) > utf8.size()) length = 1;
        // The shifted mask strips the length bits from the first byte. For C3 A9, 0xC3 & 0x1F is
        // 3, and (3 << 6) | 0x29 gives 233, the letter é.
        int cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        out.push_back(cp);
        i += size_t(length);
    }
    return out;
}

void layMask(Canvas& canvas, const TextMask& mask, int x, int y, Colour colour, float opacity,
             bool upwards) {
    for (int my = 0; my < mask.height; ++my) {
        for (int mx = 0; mx < mask.width; ++mx) {
            const float cover = mask.at(mx, my);
            if (cover <= 0.0f) continue;
            if (upwards) {
                // Mask columns run up the canvas and mask rows run to the right, with the baseline
                // on column x. With baseline 10, mask pixel (3, 8) lands at (x - 2, y - 3).
                canvas.blend(x + (my - mask.baseline), y - mx, colour, cover * opacity);
            } else {
                canvas.blend(x + mx, y + (my - mask.baseline), colour, cover * opacity);
            }
        }
    }
}

// The rim or shadow goes down first so that the text covers it where they overlap. The caller's
// opacity scales both layers: engraved text at 0.5 gets a rim of 0.11.
void drawWithEffect(Canvas& canvas, const TextMask& mask, int x, int y, Colour colour,
                    TextEffect effect, float opacity, bool upwards) {
    // Light and shadow fall the same way on the panel whichever way the text runs,
    // so the offsets are in canvas pixels.
    auto at = [&](int dx, int dy, Colour c, float o) {
        layMask(canvas, mask, x + dx, y + dy, c, o, upwards);
    };
    switch (effect) {
        case TextEffect::Flat:
            break;
        case TextEffect::Engraved:
            at(0, 1, Colour{200, 230, 190}, 0.22f * opacity);
            break;
        case TextEffect::Embossed:
            at(1, 1, Colour{0, 8, 0}, 0.75f * opacity);
            break;
    }
    at(0, 0, colour, opacity);
}

}  // namespace

Font::Font(const std::string& path) : impl_(new Impl) {
    std::ifstream file(path, std::ios::binary);
    impl_->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // An unreadable file leaves the vector empty, and that is tested first because the offset
    // lookup reads the data.
    if (impl_->bytes.empty() ||
        !stbtt_InitFont(&impl_->info, impl_->bytes.data(),
                        stbtt_GetFontOffsetForIndex(impl_->bytes.data(), 0))) {
        // The destructor does not run when a constructor throws, so the memory is released here.
        delete impl_;
        throw std::runtime_error("cannot read the font " + path);
    }
}

Font::~Font() { delete impl_; }

// Works in two passes, one to measure and one to draw. Both add the same advances, kerning and
// tracking, so a change to one must be made in the other or the glyphs run out of the mask.
TextMask Font::render(const std::string& utf8, float pixelHeight, float tracking) const {
    const stbtt_fontinfo& info = impl_->info;
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    const std::vector<int> text = codePoints(utf8);

    float width = 0.0f;
    for (size_t i = 0; i < text.size(); ++i) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
        width += advance * scale + (i + 1 < text.size() ? tracking : 0.0f);
        if (i + 1 < text.size()) width += stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]) * scale;
    }

    TextMask mask;
    // One spare pixel is kept on each side. The descent is negative, hence the sign change: a
    // scaled ascent of 7.6 and descent of -2.4 give baseline 9 and height 9 + 3 + 1 = 13.
    mask.baseline = int(std::ceil(ascent * scale)) + 1;
    mask.width = int(std::ceil(width)) + 2;
    mask.height = mask.baseline + int(std::ceil(-descent * scale)) + 1;
    mask.coverage.assign(size_t(mask.width) * size_t(mask.height), 0.0f);

    float pen = 1.0f;
    std::vector<unsigned char> glyph;
    for (size_t i = 0; i < text.size(); ++i) {
        // The fraction of the pen position goes to the rasteriser and the whole part is added when
        // placing: a pen at 12.25 draws with shift 0.25 from column 12 + x0.
        const float shift = pen - std::floor(pen);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointBitmapBoxSubpixel(&info, text[i], scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
        const int gw = x1 - x0;
        const int gh = y1 - y0;
        // A space has an empty box and draws nothing, but still moves the pen below.
        if (gw > 0 && gh > 0) {
            glyph.assign(size_t(gw) * size_t(gh), 0);
            stbtt_MakeCodepointBitmapSubpixel(&info, glyph.data(), gw, gh, gw, scale, scale, shift,
                                              0.0f, text[i]);
            for (int gy = 0; gy < gh; ++gy) {
                for (int gx = 0; gx < gw; ++gx) {
                    const int mx = int(std::floor(pen)) + x0 + gx;
                    const int my = mask.baseline + y0 + gy;
                    if (mx < 0 || my < 0 || mx >= mask.width || my >= mask.height) continue;
                    float& cell = mask.coverage[size_t(my) * size_t(mask.width) + size_t(mx)];
                    // Neighbouring glyphs can share a pixel, so their coverage is added and capped
                    // at 1.
                    cell = std::min(1.0f, cell + glyph[size_t(gy) * size_t(gw) + size_t(gx)] / 255.0f);
                }
            }
        }
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, text[i], &advance, &bearing);
        pen += advance * scale + tracking;
        if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(&info, text[i], text[i + 1]) * scale;
    }
    return mask;
}

void drawText(Canvas& canvas, const TextMask& mask, int x, int y, Colour colour,
              TextEffect effect, float opacity) {
    drawWithEffect(canvas, mask, x, y, colour, effect, opacity, false);
}

void drawTextUpwards(Canvas& canvas, const TextMask& mask, int x, int y, Colour colour,
                     TextEffect effect, float opacity) {
    drawWithEffect(canvas, mask, x, y, colour, effect, opacity, true);
}

}  // namespace artwork
