// Writing the bitmap files in the three formats the editor's resources use. Every
// file has the 14-byte file header and a 40-byte info header, rows bottom-up.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/artwork/canvas.h"

namespace artwork {

// 8 bits per channel, top row first, three bytes per pixel (R, G, B).
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The canvas rounded to 8 bits per channel.
RgbImage toRgb(const Canvas& canvas);
// The canvas reduced to RGB565 words, top row first, with a 4 x 4 ordered dither so
// that the gentle gradients of the panel do not band.
std::vector<uint16_t> toRgb565(const Canvas& canvas);

// 16 bits per pixel, BI_BITFIELDS with the RGB565 masks after the info header.
std::vector<uint8_t> encodeBmp565(int width, int height, const std::vector<uint16_t>& pixels);
// 24 bits per pixel, BI_RGB.
std::vector<uint8_t> encodeBmp24(const RgbImage& image);
// 32 bits per pixel, BI_RGB; the fourth byte is 255 (opaque for readers that use it).
std::vector<uint8_t> encodeBmp32(const RgbImage& image);

}  // namespace artwork
