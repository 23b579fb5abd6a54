// One record of an editor layout: which control class to build, where, from which
// bitmaps, and the class-specific words that feed its constructor and setters.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/gui/geometry.h"

struct LayoutPoint {
    int32_t x;
    int32_t y;
};

// 32 fields of 32 bits. Bitmap fields hold numbers 1..7 for the editor's bitmaps
// (resources 101..107) and 0 for none.
struct ControlSpec {
    int32_t kind;  // 0..23: the control class, see the factory rows
    int32_t tag;   // parameter index; negative: a value that lives only in the editor
    int32_t x, y, width, height;  // width and height may be negative
    int32_t background;
    int32_t altBackground;
    int32_t handleBitmap;
    int32_t altHandleBitmap;
    int32_t extraBitmap;
    LayoutPoint bitmapOffset;
    LayoutPoint drawOrigin;
    int32_t transparent;
    int32_t handleTransparent;
    int32_t stepFunctionIndex;  // into KeyStepTable
    float keySteps;
    uint32_t stepArgument;
    int32_t word1, word2, word3, word4, word5, word6, word7, word8, word9, word10;
    uint32_t styleFlags;
    float initialValue;  // value and default of a control with a negative tag
};

static_assert(sizeof(ControlSpec) == 32 * 4);

// Both targets are little-endian, so a word's first bytes in memory are its low ones.
static_assert(std::endian::native == std::endian::little);

// A word that holds a colour: red, green and blue in its first three bytes.
constexpr int32_t colourWord(uint8_t red, uint8_t green, uint8_t blue) {
    return int32_t(uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16);
}

// The colour a word holds; the fourth byte is always passed on as 0.
inline CColor colourFromWord(int32_t word) {
    auto bits = uint32_t(word);
    return CColor{uint8_t(bits), uint8_t(bits >> 8), uint8_t(bits >> 16), 0};
}

// A frame is the size of its background bitmap, at most a screen. Record coordinates
// farther out than this lie off any frame and are held here, so that a control's
// rectangle (and the surface it may draw into off screen) stays of a size a screen
// could show, and sums of edges stay within 32 bits.
constexpr int32_t kLayoutCoordinateLimit = 4096;

inline int32_t layoutCoordinate(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, -kLayoutCoordinateLimit, kLayoutCoordinateLimit));
}

// The record's rectangle with negative sizes mirrored, in the toolkit's convention.
inline CRect normalisedRect(const ControlSpec& spec) {
    const int64_t x = spec.x, y = spec.y;
    const int64_t xEnd = x + spec.width, yEnd = y + spec.height;
    return CRect(layoutCoordinate(std::min(x, xEnd)), layoutCoordinate(std::min(y, yEnd)),
                 layoutCoordinate(std::max(x, xEnd)), layoutCoordinate(std::max(y, yEnd)));
}
