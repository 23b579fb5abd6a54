// The editor's bitmaps as the product finds them: by resource number through the
// window-system seam, decoded the way the toolkit decodes them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/os/os.h"
#include "tests/resources/bitmap_facts.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#include <stb_image.h>

namespace {

// Pixels as 8-bit RGB with no padding between rows. A width of 0 means the bytes did not decode.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // top row first

    // Does no bounds check, so callers compare sizes first. In an image 16 wide, pixel (2, 1)
    // starts at byte (16 + 2) * 3 = 54.
    const uint8_t* pixel(int x, int y) const { return &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3]; }
};

Decoded decode(const std::vector<uint8_t>& bytes) {
    Decoded image;
    int channels = 0;
    // The final 3 asks for RGB whatever the file's depth, which lets a 32-bit track be compared
    // with the 16-bit background.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &image.width,
                                            &image.height, &channels, 3);
    if (pixels == nullptr) return {};
    image.rgb.assign(pixels, pixels + size_t(image.width) * size_t(image.height) * 3);
    stbi_image_free(pixels);
    return image;
}

TEST(BitmapResources, EachLoadsByNumberWithItsSizeAndDepth) {
    for (const BitmapFacts& facts : kBitmapFacts) {
        SCOPED_TRACE("resource " + std::to_string(facts.resourceId));
        const std::vector<uint8_t> bytes = os::loadBitmapResource(facts.resourceId);
        // The 14-byte file header and the 40-byte info header make 54 bytes. Stopping here keeps
        // the field reads below inside the vector.
        ASSERT_GT(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(littleEndian(&bytes[2], 4), bytes.size());  // the file's own size field

        const InfoHeader header = readInfoHeader(&bytes[14]);
        EXPECT_EQ(header.width, facts.width);
        EXPECT_EQ(header.height, facts.height);
        EXPECT_EQ(header.bitsPerPixel, facts.bitsPerPixel);

        const Decoded image = decode(bytes);
        // The failure reason helps when decoding failed and the width is 0; for a plain size
        // mismatch it says nothing useful.
        EXPECT_EQ(image.width, facts.width) << stbi_failure_reason();
        EXPECT_EQ(image.height, facts.height);
    }
}

TEST(BitmapResources, TheBackgroundIsRgb565) {
    const std::vector<uint8_t> bytes = os::loadBitmapResource(101);
    // Three 4-byte colour masks follow the 54 header bytes, so they end at byte 66.
    ASSERT_GT(bytes.size(), 66u);
    EXPECT_EQ(readInfoHeader(&bytes[14]).compression, 3u);  // BI_BITFIELDS
    // The masks come in the order red, green, blue, with 5, 6 and 5 bits.
    EXPECT_EQ(littleEndian(&bytes[54], 4), 0xF800u);
    EXPECT_EQ(littleEndian(&bytes[58], 4), 0x07E0u);
    EXPECT_EQ(littleEndian(&bytes[62], 4), 0x001Fu);
}

// A fader paints its track over the background; any pixel that differs shows as a
// seam around the slot.
TEST(BitmapResources, EveryTrackRepeatsTheBackgroundUnderItsFader) {
    const Decoded background = decode(os::loadBitmapResource(101));
    ASSERT_EQ(background.width, 320);
    for (const TrackPlace& place : kTrackPlaces) {
        SCOPED_TRACE("resource " + std::to_string(place.resourceId));
        const Decoded track = decode(os::loadBitmapResource(place.resourceId));
        // Both sizes must match before the loops, because pixel() would otherwise read outside the
        // track.
        ASSERT_EQ(track.width, place.width);
        ASSERT_EQ(track.height, place.height);
        // Counted rather than checked pixel by pixel, so a shifted track gives one failure with a
        // total instead of thousands.
        int differing = 0;
        for (int y = 0; y < place.height; ++y) {
            for (int x = 0; x < place.width; ++x) {
                // Track 102 is placed at (111, 52), so its pixel (0, 0) is held against background
                // pixel (111, 52).
                if (std::memcmp(track.pixel(x, y), background.pixel(place.x + x, place.y + y), 3) != 0) {
                    ++differing;
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
