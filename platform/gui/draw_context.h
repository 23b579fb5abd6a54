// Drawing contexts: software rendering into 32-bit pixel buffers (0x00RRGGBB), the
// same on every system, with the aliased rules of the classic window-system calls.
// Everything drawn is clipped to the context's buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gui/geometry.h"

class CBitmap;
class CFrame;

enum CTextAlign { kLeftText = 0, kCenterText = 1, kRightText = 2 };

enum CTextStyle { kNormalFace = 0, kBoldFace = 1, kItalicFace = 2, kUnderlineFace = 4 };

// Fonts by number, 0..7 (others mean 0): 0 bold sans 12 px; 1..6 sans 18, 14, 12, 11,
// 10, 9 px; 7 symbol font 13 px.
constexpr int kFontCount = 8;

class CDrawContext {
public:
    // Draws into a buffer of width * height pixels that the caller keeps alive.
    // frame may be null (then pointer queries answer (0, 0)).
    CDrawContext(CFrame* frame, uint32_t* pixels, int width, int height);
    virtual ~CDrawContext() = default;

    CFrame* getFrame() const { return frame; }
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    uint32_t* getPixels() const { return pixels; }
    uint32_t getPixel(int x, int y) const;  // 0 outside

    // The live mouse buttons word with modifiers (1 left, 2 middle, 4 right, 8 Shift,
    // 16 Ctrl, 32 Alt).
    int getMouseButtons();
    // Whether the next getMouseButtons would find every button up, the press being
    // over already; it takes nothing that call would answer.
    bool mouseButtonsAlreadyUp();
    // The pointer in frame pixels.
    void getMouseLocation(CPoint& where);

    void setFillColor(const CColor& color) { fillColor = color; }
    CColor getFillColor() const { return fillColor; }
    void setFrameColor(const CColor& color) { frameColor = color; }
    CColor getFrameColor() const { return frameColor; }

    // One-pixel lines from the pen position; the end point itself is not drawn.
    void moveTo(const CPoint& where) { penPosition = where; }
    void lineTo(const CPoint& where);
    void drawLine(const CPoint& from, const CPoint& to);
    // Ellipses inscribed in rect (right and bottom exclusive): filled in the fill
    // colour, or outlined in the frame colour. A pixel is filled when its centre lies
    // inside or on the ellipse; the outline is the filled pixels with a neighbour
    // (left, right, above, below) outside.
    void fillEllipse(const CRect& rect);
    void drawEllipse(const CRect& rect);
    // The outline of the ellipse in rect, counter-clockwise from the ray towards
    // start to the ray towards end, in the frame colour.
    void drawArc(const CRect& rect, const CPoint& start, const CPoint& end);
    // The polygon's interior (even-odd rule, pixel centres), in the fill colour.
    void fillPolygon(const CPoint* points, int count);
    // rect filled in the fill colour (right and bottom exclusive).
    void fillRect(const CRect& rect);

    // font: 0..7 (others 0); size in pixels (ascent plus descent), 0 for the font's
    // default; style bits: bold, italic (drawn as an oblique), underline.
    void setFont(int font, int size = 0, int style = kNormalFace);
    void setFontColor(const CColor& color) { fontColor = color; }
    CColor getFontColor() const { return fontColor; }
    // One line of text in rect, vertically centred, aligned left, centre or right,
    // clipped to rect; opaque fills rect in the fill colour first. Bytes are Latin-1
    // characters; control characters are left out.
    void drawString(const char* text, const CRect& rect, bool opaque = false,
                    CTextAlign align = kCenterText);
    int getStringWidth(const char* text);

    void setPixel(int x, int y, uint32_t pixel);

protected:
    CFrame* frame;
    uint32_t* pixels;
    int width;
    int height;
    CColor fillColor = kWhiteCColor;
    CColor frameColor = kWhiteCColor;
    CColor fontColor = kWhiteCColor;
    CPoint penPosition;
    int fontId = 0;
    int fontSize = 0;
    int fontStyle = kNormalFace;
};

// A context over a buffer of its own, drawn off screen and then copied in one go.
class COffscreenContext : public CDrawContext {
public:
    // The bitmap's size; with drawBackground the bitmap's pixels are drawn in first.
    COffscreenContext(CDrawContext* context, CBitmap* background, bool drawBackground = true);
    // width x height filled with the colour.
    COffscreenContext(CFrame* frame, int width, int height, const CColor& fill = kBlackCColor);
    // The base points into the buffer, so a copy would draw into the original's.
    COffscreenContext(const COffscreenContext&) = delete;
    COffscreenContext& operator=(const COffscreenContext&) = delete;

    // Copies the surface, from offset inside it, to dest of the context.
    void copyFrom(CDrawContext* context, const CRect& dest, const CPoint& offset = CPoint());

private:
    std::vector<uint32_t> buffer;
};
