// Bitmaps report their size before their pixels are decoded, so the header reader must
// accept exactly the files that the decoder accepts, with the same size and depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gui/bmp_decoder.h"
#include "platform/os/os.h"

namespace {

// One patch to the test file: the low bytes of value are stored from offset at onwards.
struct Write {
    size_t at;
    int bytes;  // 2 or 4, little-endian
    int64_t value;
};

// Takes the file by value, so the caller's original stays intact for the next case. Every write
// must lie inside the file, as there is no bounds check.
std::vector<uint8_t> changed(std::vector<uint8_t> file, const std::vector<Write>& writes) {
    for (const Write& w : writes) {
        // The cast to unsigned turns a negative value into its two's complement bytes: -2 in 4
        // bytes is stored as FE FF FF FF.
        for (int i = 0; i < w.bytes; ++i) file[w.at + size_t(i)] = uint8_t(uint64_t(w.value) >> (8 * i));
    }
    return file;
}

// Places in the 24-bit test file (3 x 2, a 40-byte info header, pixels at 54).
constexpr size_t kOffset = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kPlanes = 26,
                 kDepth = 28, kCompression = 30, kMasks = 54;

}  // namespace

TEST(BmpHeader, AcceptsWhatTheDecoderAcceptsWithTheSameSizeAndDepth) {
    struct Case {
        const char* name;
        std::vector<Write> writes;
        size_t keptBytes;  // 0: the whole file
        bool decodes;
        int width, height, bitsPerPixel;
    };
    // The palette case moves the pixels to 58, which is 54 plus one 4-byte entry. With the offset
    // left at 54 there is no room for an entry, and the file is refused. 1 << 24 columns by 64
    // rows would make 2^30 pixels, or 2^32 bytes at 4 bytes each.
    const Case cases[] = {
        {"the file as it is", {}, 0, true, 3, 2, 24},
        {"top-down rows", {{kHeight, 4, -2}}, 0, true, 3, 2, 24},
        {"pixel data cut off", {}, 54, true, 3, 2, 24},
        {"no width", {{kWidth, 4, 0}}, 0, true, 0, 2, 24},
        {"32 bits, default masks", {{kDepth, 2, 32}}, 0, true, 3, 2, 32},
        {"8 bits with one palette entry", {{kDepth, 2, 8}, {kOffset, 4, 58}}, 0, true, 3, 2, 8},
        {"8 bits without a palette", {{kDepth, 2, 8}}, 0, false, 0, 0, 0},
        {"unknown depth", {{kDepth, 2, 17}}, 0, false, 0, 0, 0},
        {"unknown header size", {{kHeaderSize, 4, 41}}, 0, false, 0, 0, 0},
        {"two planes", {{kPlanes, 2, 2}}, 0, false, 0, 0, 0},
        {"run-length compression", {{kCompression, 4, 1}}, 0, false, 0, 0, 0},
        {"bit fields at 24 bits", {{kCompression, 4, 3}}, 0, false, 0, 0, 0},
        {"bit fields with three equal masks",
         {{kDepth, 2, 16}, {kCompression, 4, 3}, {kMasks, 4, 0x1F}, {kMasks + 4, 4, 0x1F}, {kMasks + 8, 4, 0x1F}},
         0, false, 0, 0, 0},
        {"pixels not where the header ends", {{kOffset, 4, 55}}, 0, false, 0, 0, 0},
        {"wider than the decoder's limit", {{kWidth, 4, (1 << 24) + 1}}, 0, false, 0, 0, 0},
        {"too many pixels for its buffer", {{kWidth, 4, 1 << 24}, {kHeight, 4, 64}}, 0, false, 0, 0, 0},
        {"not a BMP file", {{0, 2, 0x4141}}, 0, false, 0, 0, 0},
        {"shorter than any header", {}, 29, false, 0, 0, 0},
    };
    const std::vector<uint8_t> original = os::loadBitmapResource(101);
    // A row of 3 pixels takes 9 bytes, padded to 12, so the file has 54 + 2 * 12 = 78 bytes. The
    // patch offsets depend on this layout.
    ASSERT_EQ(original.size(), 78u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file = changed(original, c.writes);
        // Cutting at 54 keeps the header and drops all pixel bytes, which both functions accept.
        // Cutting at 29 splits the two-byte depth field at 28.
        if (c.keptBytes != 0) file.resize(c.keptBytes);
        DecodedImage header;
        DecodedImage decoded;
        const bool readable = readBmpHeader(file, header);
        EXPECT_EQ(readable, c.decodes);
        EXPECT_EQ(decodeBmp(file, decoded), readable);
        // The sizes are checked for refused files too: they must be left at 0.
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
        EXPECT_EQ(header.bitsPerPixel, c.bitsPerPixel);
        EXPECT_EQ(decoded.width, header.width);
        EXPECT_EQ(decoded.height, header.height);
        EXPECT_EQ(decoded.bitsPerPixel, header.bitsPerPixel);
        // The header reader must not fill in pixels, even for a file that decodes.
        EXPECT_TRUE(header.pixels.empty());
    }
}
