// How a 0x00RRGGBB pixel becomes a pixel of a TrueColor visual.
#pragma once

#include <X11/Xlib.h>

#include <bit>
#include <cstdint>

namespace os::x11 {

// Reads the colour masks of an X11 visual once and then repacks 8-bit RGB pixels into that
// visual's layout. of() turns each mask into a shift and a bit count, convert() applies those to
// each pixel, and native tells a caller that the conversion can be skipped.
struct PixelFormat {
    int redShift = 16, greenShift = 8, blueShift = 0;
    int redBits = 8, greenBits = 8, blueBits = 8;
    uint32_t extraBits = 0;  // alpha of a 32-bit visual: opaque
    bool native = true;      // the buffer can go to the server unchanged

    static PixelFormat of(const Visual* visual, int depth) {
        PixelFormat f;
        auto channel = [](unsigned long mask, int& shift, int& bits) {
            shift = std::countr_zero(mask);
            bits = std::popcount(mask);
        };
        channel(visual->red_mask, f.redShift, f.redBits);
        channel(visual->green_mask, f.greenShift, f.greenBits);
        channel(visual->blue_mask, f.blueShift, f.blueBits);
        const uint32_t colourBits = uint32_t(visual->red_mask | visual->green_mask | visual->blue_mask);
        f.extraBits = depth == 32 ? ~colourBits : 0;
        f.native = visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                   visual->blue_mask == 0xFF && f.extraBits == 0;
        return f;
    }

    uint32_t convert(uint32_t rgb) const {
        auto channel = [](uint32_t value8, int shift, int bits) {
            // A narrower channel drops its low bits: in a 5-6-5 visual (shift 11, 5 bits) red 0xFF
            // becomes 31 << 11 = 0xF800. A 10-bit channel gets the value in its top 8 bits.
            return bits >= 8 ? value8 << (shift + bits - 8) : (value8 >> (8 - bits)) << shift;
        };
        return channel((rgb >> 16) & 0xFF, redShift, redBits) |
               channel((rgb >> 8) & 0xFF, greenShift, greenBits) |
               channel(rgb & 0xFF, blueShift, blueBits) | extraBits;
    }
};

}  // namespace os::x11
