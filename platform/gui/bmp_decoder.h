// Decoding the BMP files that bitmaps are loaded from.
#pragma once

#include <cstdint>
#include <vector>

struct DecodedImage {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;          // as the file's header records it
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first
};

// False (and image left empty) for bytes that are not a BMP file this decoder reads.
bool decodeBmp(const std::vector<uint8_t>& bytes, DecodedImage& image);

// What decodeBmp would give for the same bytes, without the pixels and without decoding
// them: the size and depth, and whether decoding succeeds (short of running out of memory).
bool readBmpHeader(std::vector<uint8_t> bytes, DecodedImage& image);
