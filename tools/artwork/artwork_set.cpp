/*
 * Builds the bitmap files in memory in an order that matters: the background is painted and
 * encoded first, then its own bytes are decoded again and the fader tracks are cut from that
 * result. The handle is painted separately and comes last. The BMP decoder is compiled privately
 * into this source.
 */
#include "tools/artwork/artwork_set.h"

#include <cstring>
#include <stdexcept>

#include "tools/artwork/background.h"
#include "tools/artwork/handle.h"
#include "tools/artwork/panel_layout.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb_image.h>

namespace artwork {

namespace {

// The rectangle must lie inside the image and must not be empty. Rows have no padding: at (111,
// 52) in an image 320 wide, copying starts at byte (52 * 320 + 111) * 3 = 50253.
RgbImage crop(const RgbImage& image, int left, int top, int width, int height) {
    RgbImage part{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    for (int y = 0; y < height; ++y) {
        std::memcpy(&part.rgb[size_t(y) * size_t(width) * 3],
                    &image.rgb[(size_t(top + y) * size_t(image.width) + size_t(left)) * 3],
                    size_t(width) * 3);
    }
    return part;
}

}  // namespace

RgbImage decodeBmp(const std::vector<uint8_t>& bytes) {
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels =
        stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 3);
    if (pixels == nullptr) throw std::runtime_error("not a readable BMP file");
    // The pixels belong to the decoder, so they are copied before being freed below.
    RgbImage image{width, height,
                   std::vector<uint8_t>(pixels, pixels + size_t(width) * size_t(height) * 3)};
    stbi_image_free(pixels);
    return image;
}

std::vector<ArtworkFile> generateArtwork(const std::string& fontRoot) {
    const Fonts fonts(fontRoot);
    const Canvas background = paintBackground(fonts);
    std::vector<ArtworkFile> files;
    files.push_back({101, "101-background.bmp",
                     encodeBmp565(background.width(), background.height(), toRgb565(background))});

    // The tracks repeat the background exactly as a reader decodes the 16-bit file,
    // so a fader drawn over the background leaves no seam.
    const RgbImage decoded = decodeBmp(files[0].bytes);
    static const char* const kTrackNames[] = {"102-track-warp.bmp", "103-track-pitch.bmp",
                                              "104-track-filter.bmp", "105-track-revamt.bmp",
                                              "106-track-roomsz.bmp"};
    // The index picks both the name and the place, so kTrackNames must keep the order and length
    // of kFaderPlaces.
    for (int i = 0; i < kFaderCount; ++i) {
        const FaderPlace& f = kFaderPlaces[i];
        files.push_back(
            {f.resourceId, kTrackNames[i], encodeBmp32(crop(decoded, f.x, f.y, f.width, f.height))});
    }
    files.push_back({107, "107-handle.bmp", encodeBmp24(toRgb(paintHandle()))});
    return files;
}

}  // namespace artwork
