// The seven bitmaps of the editor, made from scratch: the background, the five fader
// tracks cut from it and the handle, as the bytes of their BMP files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/artwork/bmp_encoder.h"

namespace artwork {

struct ArtworkFile {
    int resourceId;
    std::string fileName;  // as committed in resources/bitmaps
    std::vector<uint8_t> bytes;
};

// Resources 101 to 107 in order. fontRoot as for Fonts. Throws std::runtime_error
// when a font is missing or the background does not decode.
std::vector<ArtworkFile> generateArtwork(const std::string& fontRoot);

// What a reader of the toolkit's kind makes of a BMP file: 8-bit RGB, top row first.
// Throws std::runtime_error for bytes it cannot read.
RgbImage decodeBmp(const std::vector<uint8_t>& bytes);

}  // namespace artwork
