// The committed gallery artwork and picture are what the tools make of today's code:
// the bitmaps what the generator paints, docs/gallery.png what the gallery draws.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gallery/gallery_editor.h"
#include "gallery/gallery_effect.h"
#include "platform/os/headless.h"
#include "tools/gallery_artwork/gallery_artwork.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

namespace {

// Rebuilds the gallery's artwork and picture in memory and compares them with the committed files.
// The bitmaps are compared byte by byte with the generator's output; the picture is decoded and
// compared pixel by pixel with the frame of a headless editor after one idle. A file that cannot
// be read comes back as an empty vector, so it shows up as a failed comparison or decode.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

intptr_t VST_CALL silentHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(GalleryArtwork, CommittedBitmapsAreTheGeneratorsOutput) {
    const std::vector<artwork::ArtworkFile> files =
        artwork::generateGalleryArtwork(GALLERY_TEST_FONT_ROOT);
    ASSERT_EQ(files.size(), 47u);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].fileName);
        // Resource numbers follow the generator's order without gaps: the first file is 101, the
        // 47th is 147.
        EXPECT_EQ(files[i].resourceId, 101 + int(i));
        const std::vector<uint8_t> committed =
            readFile(std::string(GALLERY_TEST_BITMAP_DIR) + "/" + files[i].fileName);
        // Not EXPECT_EQ on the vectors: a mismatch would print every byte.
        EXPECT_TRUE(committed == files[i].bytes)
            << "differs from the committed file; rebuild target warpfx_regenerate_gallery_artwork";
    }
}

TEST(GalleryPicture, IsWhatTheGalleryDrawsAtItsDefaults) {
    os::headless::reset();
    CGalleryEffect effect(silentHost);
    auto* editor = static_cast<CGalleryEditor*>(createGalleryEditor(&effect));
    ASSERT_NE(editor, nullptr);
    editor->open(os::headless::addFakeWindow(nullptr, {720, 640}, true));
    editor->idle();
    // A reference into the frame, not a copy, so the comparison has to finish before the editor is
    // closed.
    const std::vector<uint32_t>& drawn = editor->getFrame()->pixels();

    int width = 0, height = 0, channels = 0;
    const std::vector<uint8_t> png = readFile(GALLERY_TEST_PICTURE);
    // The final 3 asks for RGB whatever the file stores, which is what makes the index 3 * i right
    // below; channels receives the file's own count.
    stbi_uc* rgb = stbi_load_from_memory(png.data(), int(png.size()), &width, &height, &channels, 3);
    ASSERT_NE(rgb, nullptr) << GALLERY_TEST_PICTURE;
    EXPECT_EQ(width, 720);
    EXPECT_EQ(height, 640);
    int differing = 0;
    // The size test in the condition keeps the index inside rgb when the picture has other
    // dimensions; the two expectations above then report the failure.
    for (size_t i = 0; width == 720 && height == 640 && i < drawn.size(); ++i) {
        // Packs red, green and blue as 0xRRGGBB, so 18, 52, 86 becomes 0x123456. The mask drops
        // the frame's top byte, which the picture has no counterpart for.
        const uint32_t pixel = uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
        differing += pixel != (drawn[i] & 0xFFFFFF);
    }
    stbi_image_free(rgb);
    editor->close();
    EXPECT_EQ(differing, 0) << "docs/gallery.png is out of date; rebuild target "
                               "warpfx_regenerate_gallery_picture";
}

}  // namespace
