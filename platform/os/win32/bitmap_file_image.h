// A BITMAP resource holds a BMP file without its 14-byte file header; the toolkit
// decodes whole files on every system, so the header is put back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace os::win32 {

// The file image of a packed bitmap (info header, masks, palette, pixels); empty when
// the data is too short to be one.
std::vector<uint8_t> bitmapFileFromPackedBitmap(const uint8_t* data, size_t size);

}  // namespace os::win32
