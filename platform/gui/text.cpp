// Text of the drawing context: the fonts embedded in the library, rendered with
// stb_truetype and blended in the text colour.
//
// Sizes are pixel heights of the font's cell: ascent minus descent is the size, as a
// positive font height means to the classic window system, so 12 px Arial-metric text
// has the same line height here as there. Glyphs sit on whole pixels: each advance is
// rounded to a whole number, and no kerning is applied (single-line control text is
// set that way by the classic text call too). Bytes are characters of Latin-1; bytes
// below 32 are left out.
//
// Styles: bold selects the bold face for fonts 1 to 6 (font 0 is bold already); font
// 7, which has no bold face, is emboldened by widening each glyph one pixel. Italic is
// an oblique: each glyph row is shifted right by a fifth of its height above the
// baseline. Underline is a line a tenth of the size below the baseline.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/gui/draw_context.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace embedded_fonts {
extern const unsigned char kSansBold[];
extern const unsigned char kSans[];
extern const unsigned char kSymbol[];
}  // namespace embedded_fonts

namespace {

constexpr int kDefaultSizes[kFontCount] = {12, 18, 14, 12, 11, 10, 9, 13};
constexpr float kItalicShear = 0.2f;

struct Face {
    stbtt_fontinfo info{};
    bool loaded = false;

    explicit Face(const unsigned char* data) {
        loaded = stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)) != 0;
    }
};

enum FaceId { kFaceSansBold, kFaceSans, kFaceSymbol };

const Face& face(FaceId id) {
    static const Face faces[] = {Face(embedded_fonts::kSansBold), Face(embedded_fonts::kSans),
                                 Face(embedded_fonts::kSymbol)};
    return faces[id];
}

// Glyphs taller than this would fill no screen better and only overflow the pixel
// arithmetic (and the memory) of setting them; larger sizes are set at this one.
constexpr int kMaxFontSize = 1024;

// Everything needed to set one line in one font, size and style.
struct TextStyle {
    const Face* face;
    float scale;
    int size;
    int ascent;  // pixels above the baseline
    bool embolden;
    bool italic;
    bool underline;

    TextStyle(int fontId, int fontSize, int style) {
        const bool bold = (style & kBoldFace) != 0;
        FaceId id = kFaceSans;
        if (fontId == 0 || (bold && fontId < 7)) id = kFaceSansBold;
        if (fontId == 7) id = kFaceSymbol;
        face = &::face(id);
        embolden = bold && fontId == 7;
        italic = (style & kItalicFace) != 0;
        underline = (style & kUnderlineFace) != 0;
        size = std::min(fontSize > 0 ? fontSize : kDefaultSizes[fontId], kMaxFontSize);
        scale = face->loaded ? stbtt_ScaleForPixelHeight(&face->info, float(size)) : 0.0f;
        int fontAscent = 0, fontDescent = 0, lineGap = 0;
        if (face->loaded) stbtt_GetFontVMetrics(&face->info, &fontAscent, &fontDescent, &lineGap);
        ascent = int(std::floor(fontAscent * scale + 0.5f));
    }

    int glyphOf(unsigned char c) const { return stbtt_FindGlyphIndex(&face->info, c); }

    int advanceOf(int glyph) const {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
        return int(std::floor(advance * scale + 0.5f)) + (embolden ? 1 : 0);
    }

    int widthOf(const char* text) const {
        if (!face->loaded || text == nullptr) return 0;
        int width = 0;
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c)
            if (*c >= 32) width += advanceOf(glyphOf(*c));
        return width;
    }
};

uint32_t blend(uint32_t under, uint32_t over, int coverage) {
    const auto channel = [&](int shift) {
        const uint32_t a = (under >> shift) & 0xFF;
        const uint32_t b = (over >> shift) & 0xFF;
        return ((a * uint32_t(255 - coverage) + b * uint32_t(coverage) + 127) / 255) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

}  // namespace

int CDrawContext::getStringWidth(const char* text) {
    return TextStyle(fontId, fontSize, fontStyle).widthOf(text);
}

void CDrawContext::drawString(const char* text, const CRect& rect, bool opaque, CTextAlign align) {
    if (opaque) fillRect(rect);
    const TextStyle style(fontId, fontSize, fontStyle);
    if (text == nullptr || !style.face->loaded) return;
    const CRect clip = rect.intersected(CRect(0, 0, width, height));
    if (clip.isEmpty()) return;

    const int textWidth = style.widthOf(text);
    int penX = rect.left;
    if (align == kCenterText) penX = rect.left + (rect.width() - textWidth) / 2;
    if (align == kRightText) penX = rect.right - textWidth;
    const int baseline = rect.top + (rect.height() - style.size) / 2 + style.ascent;
    const uint32_t colour = toPixel(fontColor);
    const int lineStart = penX;

    std::vector<unsigned char> coverage;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c; ++c) {
        if (*c < 32) continue;
        const int glyph = style.glyphOf(*c);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBox(&style.face->info, glyph, style.scale, style.scale, &x0, &y0, &x1,
                                &y1);
        const int w = x1 - x0;
        const int h = y1 - y0;
        if (w > 0 && h > 0) {
            coverage.assign(size_t(w) * size_t(h), 0);
            stbtt_MakeGlyphBitmap(&style.face->info, coverage.data(), w, h, w, style.scale,
                                  style.scale, glyph);
            const int extra = style.embolden ? 1 : 0;
            for (int gy = 0; gy < h; ++gy) {
                const int y = baseline + y0 + gy;
                if (y < clip.top || y >= clip.bottom) continue;
                const int shear =
                    style.italic ? int(std::floor((baseline - y) * kItalicShear + 0.5f)) : 0;
                for (int gx = 0; gx < w + extra; ++gx) {
                    const int x = penX + x0 + gx + shear;
                    if (x < clip.left || x >= clip.right) continue;
                    int a = gx < w ? coverage[size_t(gy) * w + gx] : 0;
                    if (extra && gx > 0) a = std::max(a, int(coverage[size_t(gy) * w + gx - 1]));
                    if (a == 0) continue;
                    uint32_t& out = pixels[size_t(y) * width + x];
                    out = blend(out, colour, a);
                }
            }
        }
        penX += style.advanceOf(glyph);
    }

    if (style.underline) {
        const int offset = std::max(1, int(std::floor(style.size * 0.1f + 0.5f)));
        const int thickness = std::max(1, int(std::floor(style.size * 0.07f + 0.5f)));
        const CRect line =
            CRect(lineStart, baseline + offset, lineStart + textWidth, baseline + offset + thickness)
                .intersected(clip);
        for (int y = line.top; y < line.bottom; ++y)
            for (int x = line.left; x < line.right; ++x) pixels[size_t(y) * width + x] = colour;
    }
}
