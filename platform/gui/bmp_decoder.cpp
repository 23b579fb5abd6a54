#include "platform/gui/bmp_decoder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb_image.h>

#include <climits>
#include <cstdlib>

namespace {

int readLittle16(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8);
}

uint32_t readLittle32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
           (uint32_t(b[at + 3]) << 24);
}

// The colour depth sits in the info header after the 14-byte file header; the old
// 12-byte core header keeps it at a different place.
int bitsPerPixelOf(const std::vector<uint8_t>& bytes) {
    constexpr size_t kInfoHeader = 14;
    if (bytes.size() < kInfoHeader + 16) return 0;
    const uint32_t headerSize = readLittle32(bytes, kInfoHeader);
    return headerSize == 12 ? readLittle16(bytes, kInfoHeader + 10)
                            : readLittle16(bytes, kInfoHeader + 14);
}

void writeLittle16(std::vector<uint8_t>& b, size_t at, int value) {
    b[at] = uint8_t(value);
    b[at + 1] = uint8_t(value >> 8);
}

void writeLittle32(std::vector<uint8_t>& b, size_t at, int32_t value) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

// The decoder's own limit on either side, and its check that the image at three bytes
// a pixel fits in an int.
constexpr int64_t kMaxSide = int64_t(1) << 24;

bool sizeAccepted(int64_t width, int64_t height) {
    if (width > kMaxSide || height > kMaxSide) return false;
    return height == 0 || 3 * width <= INT_MAX / height;
}

}  // namespace

bool decodeBmp(const std::vector<uint8_t>& bytes, DecodedImage& image) {
    image = DecodedImage();
    if (bytes.size() < 30 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* rgb = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height,
                                         &channels, 3);
    if (rgb == nullptr) return false;
    image.width = width;
    image.height = height;
    image.bitsPerPixel = bitsPerPixelOf(bytes);
    image.pixels.resize(size_t(width) * size_t(height));
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const stbi_uc* p = rgb + 3 * i;
        image.pixels[i] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
    }
    stbi_image_free(rgb);
    return true;
}

bool readBmpHeader(std::vector<uint8_t> bytes, DecodedImage& image) {
    image = DecodedImage();
    if (bytes.size() < 30 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    constexpr size_t kWidthAt = 18;
    const bool coreHeader = readLittle32(bytes, 14) == 12;
    int64_t width = 0;
    int64_t height = 0;
    if (coreHeader) {
        width = readLittle16(bytes, kWidthAt);
        height = readLittle16(bytes, kWidthAt + 2);
    } else {
        width = readLittle32(bytes, kWidthAt);
        // A negative height marks a top-down file; the most negative one has no opposite
        // in 32 bits and counts as 2^31.
        height = std::llabs(int64_t(int32_t(readLittle32(bytes, kWidthAt + 4))));
    }
    if (!sizeAccepted(width, height)) return false;
    // Apart from the size, everything the decoder rejects is in the headers, palette and
    // offset; missing pixel data reads as black. The same file shrunk to one pixel is
    // therefore accepted exactly when the whole one is.
    if (coreHeader) {
        writeLittle16(bytes, kWidthAt, width > 0 ? 1 : 0);
        writeLittle16(bytes, kWidthAt + 2, height > 0 ? 1 : 0);
    } else {
        writeLittle32(bytes, kWidthAt, width > 0 ? 1 : 0);
        writeLittle32(bytes, kWidthAt + 4, height > 0 ? 1 : 0);
    }
    int shrunkWidth = 0;
    int shrunkHeight = 0;
    int channels = 0;
    stbi_uc* pixel = stbi_load_from_memory(bytes.data(), int(bytes.size()), &shrunkWidth,
                                           &shrunkHeight, &channels, 3);
    if (pixel == nullptr) return false;
    stbi_image_free(pixel);
    image.width = int(width);
    image.height = int(height);
    image.bitsPerPixel = bitsPerPixelOf(bytes);
    return true;
}
