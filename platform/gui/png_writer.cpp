/*
 * Packs pixels into three bytes each and lets stb_image_write, compiled in here as static
 * functions, write them as a PNG.
 */
#include "platform/gui/png_writer.h"

#include <vector>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

bool writePng(const char* path, const uint32_t* pixels, int width, int height) {
    if (path == nullptr || pixels == nullptr || width <= 0 || height <= 0) return false;
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    // The top byte is dropped: 0x00123456 becomes 0x12, 0x34, 0x56.
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i) {
        rgb[3 * i] = uint8_t(pixels[i] >> 16);
        rgb[3 * i + 1] = uint8_t(pixels[i] >> 8);
        rgb[3 * i + 2] = uint8_t(pixels[i]);
    }
    return stbi_write_png(path, width, height, 3, rgb.data(), width * 3) != 0;
}
