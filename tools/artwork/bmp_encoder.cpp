/*
 * Turns a painted canvas into the bytes of a BMP file held in memory. One route is toRgb followed
 * by encodeBmp24 or encodeBmp32, the other toRgb565 followed by encodeBmp565. Both reduced forms
 * keep the top row first, and the encoders walk them backwards to store rows bottom-up. The
 * headers are written before any pixel exists, so the row size given to them must match what the
 * pixel loops append.
 */
#include "tools/artwork/bmp_encoder.h"

#include <algorithm>
#include <cmath>

namespace artwork {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr int32_t kPixelsPerMetre = 2835;  // 72 dots per inch

// Low byte first, the order BMP requires, whatever the byte order of the host.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// Both headers; extra is what sits between them and the pixels (the colour masks).
std::vector<uint8_t> headers(int width, int height, int bitsPerPixel, uint32_t compression,
                             uint32_t extra, uint32_t rowBytes) {
    const uint32_t imageSize = rowBytes * uint32_t(height);
    // 54 bytes without masks, 66 with the three 4-byte masks of the 16-bit format.
    const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + extra;
    std::vector<uint8_t> out;
    out.reserve(offset + imageSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageSize);
    put32(out, 0);
    put32(out, offset);
    put32(out, kInfoHeaderSize);
    put32(out, uint32_t(width));
    put32(out, uint32_t(height));  // positive: bottom-up rows
    put16(out, 1);
    put16(out, uint32_t(bitsPerPixel));
    put32(out, compression);
    put32(out, imageSize);
    put32(out, uint32_t(kPixelsPerMetre));
    put32(out, uint32_t(kPixelsPerMetre));
    put32(out, 0);
    put32(out, 0);
    return out;
}

uint32_t paddedRow(int width, int bytesPerPixel) {
    // Rounds up to a multiple of four, as BMP rows must be: 3 pixels of 3 bytes make 9, plus 3 is
    // 12, and clearing the low two bits leaves 12.
    return (uint32_t(width) * uint32_t(bytesPerPixel) + 3u) & ~3u;
}

std::vector<uint8_t> encodeRgb(const RgbImage& image, int bytesPerPixel) {
    const uint32_t rowBytes = paddedRow(image.width, bytesPerPixel);
    std::vector<uint8_t> out =
        headers(image.width, image.height, bytesPerPixel * 8, kBiRgb, 0, rowBytes);
    for (int y = image.height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = &image.rgb[(size_t(y) * size_t(image.width) + size_t(x)) * 3];
            // BMP stores blue first, so the R, G, B triple is written in reverse.
            out.push_back(p[2]);
            out.push_back(p[1]);
            out.push_back(p[0]);
            if (bytesPerPixel == 4) out.push_back(255);
        }
        // Zero bytes fill the row up to the padded size; with 4-byte pixels there is nothing to
        // add.
        out.resize(start + rowBytes, 0);
    }
    return out;
}

}  // namespace

RgbImage toRgb(const Canvas& canvas) {
    RgbImage image{canvas.width(), canvas.height(), {}};
    image.rgb.reserve(size_t(image.width) * size_t(image.height) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Colour c = canvas.at(x, y);
            for (float v : {c.r, c.g, c.b}) image.rgb.push_back(uint8_t(std::lround(std::clamp(v, 0.0f, 255.0f))));
        }
    }
    return image;
}

std::vector<uint16_t> toRgb565(const Canvas& canvas) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::vector<uint16_t> out;
    out.reserve(size_t(canvas.width()) * size_t(canvas.height()));
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Runs from -0.46875 to 0.46875, less than one level in all. A value of 10.3 levels
            // rounds up to 11 in the 5 cells of 16 that hold 11 or more and to 10 in the rest, so
            // the area averages close to 10.3.
            const float threshold = (kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f;
            const Colour c = canvas.at(x, y);
            auto level = [&](float v, int maximum) {
                return uint16_t(std::clamp(int(std::lround(v / 255.0f * maximum + threshold)), 0, maximum));
            };
            out.push_back(uint16_t(level(c.r, 31) << 11 | level(c.g, 63) << 5 | level(c.b, 31)));
        }
    }
    return out;
}

// The caller must supply at least width * height words, since the size is not checked.
std::vector<uint8_t> encodeBmp565(int width, int height, const std::vector<uint16_t>& pixels) {
    const uint32_t rowBytes = paddedRow(width, 2);
    std::vector<uint8_t> out = headers(width, height, 16, kBiBitfields, 12, rowBytes);
    // These are the 12 extra bytes announced to headers(), in the order red, green, blue.
    put32(out, 0xF800);
    put32(out, 0x07E0);
    put32(out, 0x001F);
    for (int y = height - 1; y >= 0; --y) {
        const size_t start = out.size();
        for (int x = 0; x < width; ++x) put16(out, pixels[size_t(y) * size_t(width) + size_t(x)]);
        out.resize(start + rowBytes, 0);
    }
    return out;
}

std::vector<uint8_t> encodeBmp24(const RgbImage& image) { return encodeRgb(image, 3); }

std::vector<uint8_t> encodeBmp32(const RgbImage& image) { return encodeRgb(image, 4); }

}  // namespace artwork
