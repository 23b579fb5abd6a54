/*
 * Rebuilds a BMP file image in memory from a packed bitmap. The header's own fields are walked to
 * find where the pixels start, since only the prepended file header records that offset. Every
 * rejected input ends in an empty vector, and accepted data is copied unchanged behind the new
 * header.
 */
#include "platform/os/win32/bitmap_file_image.h"

namespace os::win32 {

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kCoreHeaderSize = 12;   // the OS/2 header: 16-bit sizes, 3-byte palette
constexpr size_t kInfoHeaderSize = 40;
constexpr uint32_t kBitfields = 3;
constexpr uint32_t kAlphaBitfields = 6;

uint32_t read16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t read32(const uint8_t* p) { return read16(p) | read16(p + 2) << 16; }

void write32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = uint8_t(value >> (8 * i));
}

}  // namespace

std::vector<uint8_t> bitmapFileFromPackedBitmap(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 4) return {};
    const size_t headerSize = read32(data);
    // Header fields are read only after this check, so those reads stay inside the data.
    if (headerSize < kCoreHeaderSize || headerSize > size) return {};

    // Where the pixels start: after the header, the colour masks that follow a
    // plain info header, and the palette.
    size_t pixelOffset = headerSize;
    if (headerSize == kCoreHeaderSize) {
        const uint32_t bits = read16(data + 10);
        if (bits <= 8) pixelOffset += 3 * (size_t(1) << bits);
    } else {
        if (headerSize < kInfoHeaderSize) return {};
        const uint32_t bits = read16(data + 14);
        const uint32_t compression = read32(data + 16);
        const uint32_t coloursUsed = read32(data + 32);
        // Longer headers hold the masks within their own size; only the 40-byte one has them
        // appended.
        if (headerSize == kInfoHeaderSize) {
            if (compression == kBitfields) pixelOffset += 12;
            if (compression == kAlphaBitfields) pixelOffset += 16;
        }
        // A zero count means the full palette for the depth: 8 bits give 256 entries, so pixels
        // start at 40 + 1024 = 1064, stored as 1078.
        const size_t paletteEntries = coloursUsed != 0 ? coloursUsed : bits <= 8 ? size_t(1) << bits : 0;
        // Bounding the count first keeps the multiplication below from overflowing a 32-bit
        // size_t.
        if (paletteEntries > size / 4) return {};
        pixelOffset += 4 * paletteEntries;
    }
    if (pixelOffset > size) return {};

    std::vector<uint8_t> file(kFileHeaderSize + size, 0);
    file[0] = 'B';
    file[1] = 'M';
    write32(file, 2, uint32_t(file.size()));
    write32(file, 10, uint32_t(kFileHeaderSize + pixelOffset));
    for (size_t i = 0; i < size; ++i) file[kFileHeaderSize + i] = data[i];
    return file;
}

}  // namespace os::win32
