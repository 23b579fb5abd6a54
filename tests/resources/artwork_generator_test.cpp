// The committed bitmaps are what the artwork generator paints: nobody edits them by
// hand, and a change to the generator comes with the bitmaps it makes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tools/artwork/artwork_set.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ArtworkGenerator, CommittedBitmapsAreTheGeneratorsOutput) {
    const std::vector<artwork::ArtworkFile> files =
        artwork::generateArtwork(WARPFX_TEST_FONT_ROOT);
    ASSERT_EQ(files.size(), 7u);
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].fileName);
        EXPECT_EQ(files[i].resourceId, 101 + int(i));
        // Not EXPECT_EQ on the vectors: a mismatch would print every byte.
        const std::vector<uint8_t> committed =
            readFile(std::string(WARPFX_TEST_BITMAP_DIR) + "/" + files[i].fileName);
        EXPECT_TRUE(committed == files[i].bytes)
            << "differs from the committed file; rebuild target warpfx_regenerate_artwork";
    }
}

TEST(ArtworkGenerator, AMissingFontIsReported) {
    EXPECT_THROW(artwork::generateArtwork("/nonexistent-font-folder"), std::runtime_error);
}

}  // namespace
