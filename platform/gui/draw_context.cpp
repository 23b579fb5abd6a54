/*
 * Draws pixels, lines and rectangles straight into a 0x00RRGGBB buffer owned by the caller, and
 * answers pointer queries through the frame or the system layer. Lines are clipped pixel by pixel
 * in setPixel, rectangles once before filling. Colours, pen and font stay set between calls.
 */
#include "platform/gui/draw_context.h"

#include <cstdlib>

#include "platform/gui/frame.h"
#include "platform/os/os.h"

// A null buffer gives a 0 x 0 context, so the bounds checks below reject every coordinate before
// pixels is used.
CDrawContext::CDrawContext(CFrame* frame, uint32_t* pixels, int width, int height)
    : frame(frame), pixels(pixels), width(pixels ? width : 0), height(pixels ? height : 0) {}

uint32_t CDrawContext::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return pixels[size_t(y) * size_t(width) + size_t(x)];
}

void CDrawContext::setPixel(int x, int y, uint32_t pixel) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    pixels[size_t(y) * size_t(width) + size_t(x)] = pixel & 0xFFFFFF;
}

int CDrawContext::getMouseButtons() { return os::mouseButtons(); }

bool CDrawContext::mouseButtonsAlreadyUp() { return os::mouseButtonsAlreadyUp(); }

void CDrawContext::getMouseLocation(CPoint& where) {
    if (frame == nullptr) {
        where = CPoint();
        return;
    }
    frame->getCurrentMouseLocation(where);
}

void CDrawContext::fillRect(const CRect& rect) {
    // Clipped first because the loops write unchecked: in a 100 x 50 buffer (-5, 40, 10, 60)
    // becomes (0, 40, 10, 50).
    const CRect area = rect.intersected(CRect(0, 0, width, height));
    const uint32_t pixel = toPixel(fillColor);
    for (int y = area.top; y < area.bottom; ++y) {
        uint32_t* row = pixels + size_t(y) * size_t(width);
        for (int x = area.left; x < area.right; ++x) row[x] = pixel;
    }
}

void CDrawContext::lineTo(const CPoint& where) {
    // Bresenham from the pen to where, leaving the end point out so that a chain of
    // lineTo calls draws every joint once.
    const uint32_t pixel = toPixel(frameColor);
    int x = penPosition.x;
    int y = penPosition.y;
    const int dx = std::abs(where.x - x);
    const int dy = -std::abs(where.y - y);
    const int sx = x < where.x ? 1 : -1;
    const int sy = y < where.y ? 1 : -1;
    // From (0, 0) to (3, 1) error starts at 3 - 1 = 2, and the pixels set are (0, 0), (1, 0) and
    // (2, 1).
    int error = dx + dy;
    while (x != where.x || y != where.y) {
        setPixel(x, y, pixel);
        const int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y += sy;
        }
    }
    penPosition = where;
}

void CDrawContext::drawLine(const CPoint& from, const CPoint& to) {
    moveTo(from);
    lineTo(to);
}

void CDrawContext::setFont(int font, int size, int style) {
    fontId = font >= 0 && font < kFontCount ? font : 0;
    fontSize = size > 0 ? size : 0;
    fontStyle = style;
}
