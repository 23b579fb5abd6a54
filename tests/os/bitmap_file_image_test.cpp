// Putting the file header back in front of a packed bitmap: the pixel-data offset
// must skip the header, the masks and the palette in each layout that BMP allows.
#include <algorithm>
#include <cstring>

#include <gtest/gtest.h>

#include "platform/os/win32/bitmap_file_image.h"

namespace {

using os::win32::bitmapFileFromPackedBitmap;

// Packed bitmaps are built in memory, without a file header, and the 14 bytes that
// bitmapFileFromPackedBitmap puts in front are checked. Fields are written and read back byte by
// byte in little-endian order, so the machine's own order plays no part. One test covers layouts
// that must get the right pixel offset, the other input that must yield an empty result.
uint32_t read32(const std::vector<uint8_t>& v, size_t at) {
    return uint32_t(v[at]) | uint32_t(v[at + 1]) << 8 | uint32_t(v[at + 2]) << 16 | uint32_t(v[at + 3]) << 24;
}

// A packed bitmap with the given header fields and room for its tables, followed by
// a few pixel bytes.
std::vector<uint8_t> packed(uint32_t headerSize, uint16_t bits, uint32_t compression, uint32_t coloursUsed,
                            size_t tables) {
    // At least 40 bytes for the header, so the writes below stay inside the buffer for the 12- and
    // 16-byte headers too. Bytes beyond a shorter header simply count as more table or pixel data.
    std::vector<uint8_t> data(std::max<size_t>(headerSize, 40) + tables + 8, 0);
    auto put = [&](size_t at, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) data[at + i] = uint8_t(value >> (8 * i));
    };
    put(0, headerSize, 4);
    // The 12-byte header has 16-bit dimensions, which puts the bit count at 10, and it has no
    // compression or colour count fields.
    if (headerSize == 12) {
        put(10, bits, 2);
    } else {
        put(14, bits, 2);
        put(16, compression, 4);
        put(32, coloursUsed, 4);
    }
    return data;
}

TEST(BitmapFileImage, PixelOffsetSkipsHeaderMasksAndPalette) {
    struct Case {
        const char* name;
        uint32_t headerSize;
        uint16_t bits;
        uint32_t compression;
        uint32_t coloursUsed;
        size_t tables;  // bytes of masks and palette after the header
    };
    // Compression 3 adds three 4-byte masks and 6 adds four, unless a longer header already
    // contains them. A colour count of 0 means the full palette for up to 8 bits. Palette entries
    // take 4 bytes, but 3 after the 12-byte header.
    const Case cases[] = {
        {"24-bit", 40, 24, 0, 0, 0},
        {"32-bit", 40, 32, 0, 0, 0},
        {"16-bit with bit fields", 40, 16, 3, 0, 12},
        {"32-bit with alpha bit fields", 40, 32, 6, 0, 16},
        {"8-bit, full palette", 40, 8, 0, 0, 256 * 4},
        {"8-bit, 5 colours used", 40, 8, 0, 5, 5 * 4},
        {"4-bit", 40, 4, 0, 0, 16 * 4},
        {"1-bit", 40, 1, 0, 0, 2 * 4},
        {"24-bit with a palette hint", 40, 24, 0, 3, 3 * 4},
        {"version 5 header with masks inside", 124, 16, 3, 0, 0},
        {"version 4 header, 8-bit", 108, 8, 0, 0, 256 * 4},
        {"core header, 8-bit", 12, 8, 0, 0, 256 * 3},
        {"core header, 24-bit", 12, 24, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> data = packed(c.headerSize, c.bits, c.compression, c.coloursUsed, c.tables);
        const std::vector<uint8_t> file = bitmapFileFromPackedBitmap(data.data(), data.size());
        ASSERT_EQ(file.size(), data.size() + 14) << c.name;
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[1], 'M');
        EXPECT_EQ(read32(file, 2), file.size()) << c.name;
        EXPECT_EQ(read32(file, 6), 0u) << c.name;
        // For 5 colours used: 14 + 40 + 20 = 74.
        EXPECT_EQ(read32(file, 10), 14 + c.headerSize + c.tables) << c.name;
        EXPECT_EQ(std::memcmp(file.data() + 14, data.data(), data.size()), 0) << c.name;
    }
}

TEST(BitmapFileImage, DataTooShortForItsOwnTablesIsRefused) {
    struct Case {
        const char* name;
        std::vector<uint8_t> data;
    };
    std::vector<uint8_t> cutPalette = packed(40, 8, 0, 0, 256 * 4);
    // Leaves 100 of the palette's 1024 bytes.
    cutPalette.resize(40 + 100);
    // At 4 bytes each these colours need about 16 GiB, a size that does not fit in 32 bits.
    std::vector<uint8_t> hugeColourCount = packed(40, 8, 0, 0xFFFFFFF0u, 0);
    std::vector<uint8_t> cutHeader = packed(40, 24, 0, 0, 0);
    cutHeader.resize(20);
    // Three bytes cannot even hold the 4-byte size field, and a 16-byte header is neither the
    // 12-byte kind nor one of 40 bytes or more.
    const Case cases[] = {{"empty", {}},
                          {"three bytes", {40, 0, 0}},
                          {"header size beyond the data", cutHeader},
                          {"palette cut short", cutPalette},
                          {"absurd colour count", hugeColourCount},
                          {"unknown small header", packed(16, 24, 0, 0, 0)}};
    for (const Case& c : cases) {
        EXPECT_TRUE(bitmapFileFromPackedBitmap(c.data.data(), c.data.size()).empty()) << c.name;
    }
    // A null pointer must be refused even when the size claims a whole header.
    EXPECT_TRUE(bitmapFileFromPackedBitmap(nullptr, 40).empty());
}

}  // namespace
