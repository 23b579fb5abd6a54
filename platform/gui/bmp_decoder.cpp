#include "platform/gui/bmp_decoder.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb_image.h>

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
