// Points, rectangles and colours of the toolkit, in frame pixels.
#pragma once

#include <cstdint>

struct CPoint {
    int32_t x = 0;
    int32_t y = 0;

    CPoint() = default;
    CPoint(int32_t x, int32_t y) : x(x), y(y) {}
    bool operator==(const CPoint&) const = default;
};

// Right and bottom lie just outside the rectangle, as for the window systems.
struct CRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    CRect() = default;
    CRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
        : left(left), top(top), right(right), bottom(bottom) {}

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    // Left and top inclusive, right and bottom exclusive.
    bool pointInside(const CPoint& p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    CRect& offset(int32_t dx, int32_t dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
        return *this;
    }
    // The part shared with o (empty when they do not meet).
    CRect intersected(const CRect& o) const {
        CRect r(left > o.left ? left : o.left, top > o.top ? top : o.top,
                right < o.right ? right : o.right, bottom < o.bottom ? bottom : o.bottom);
        return r.isEmpty() ? CRect() : r;
    }
    // The smallest rectangle holding both; an empty one adds nothing.
    CRect united(const CRect& o) const {
        if (o.isEmpty()) return *this;
        if (isEmpty()) return o;
        return CRect(left < o.left ? left : o.left, top < o.top ? top : o.top,
                     right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom);
    }
    bool operator==(const CRect&) const = default;
};

// Red, green, blue and a fourth byte that is carried along but never compared.
struct CColor {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t unused = 0;

    bool operator==(const CColor& o) const {
        return red == o.red && green == o.green && blue == o.blue;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
};

inline CColor makeColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t unused = 0) {
    return CColor{red, green, blue, unused};
}

constexpr CColor kBlackCColor{0, 0, 0, 0};
constexpr CColor kWhiteCColor{255, 255, 255, 0};

// A colour as a pixel of the toolkit's buffers: 0x00RRGGBB.
inline uint32_t toPixel(const CColor& c) {
    return (uint32_t(c.red) << 16) | (uint32_t(c.green) << 8) | uint32_t(c.blue);
}
inline CColor fromPixel(uint32_t p) {
    return CColor{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 0};
}
