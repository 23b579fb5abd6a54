// What the editor expects of its seven bitmaps, and reading the facts back from the
// bytes of a BMP file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BitmapFacts {
    int resourceId;
    int width;
    int height;
    int bitsPerPixel;
};

inline constexpr BitmapFacts kBitmapFacts[] = {
    {101, 320, 255, 16},  // background
    {102, 16, 173, 32},   // Warp track
    {103, 16, 173, 32},   // Pitch track
    {104, 16, 164, 32},   // Filter track
    {105, 16, 150, 32},   // RevAmt track
    {106, 16, 126, 32},   // RoomSz track
    {107, 16, 21, 24},    // handle
};

// The fader rectangles of the editor's layout, where each track must repeat the
// background.
struct TrackPlace {
    int resourceId;
    int x, y, width, height;
};

inline constexpr TrackPlace kTrackPlaces[] = {
    {102, 111, 52, 16, 173}, {103, 139, 52, 16, 173}, {104, 169, 54, 16, 164},
    {105, 198, 55, 16, 150}, {106, 229, 98, 16, 126},
};

inline uint32_t littleEndian(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

// The info header that follows the 14-byte file header.
struct InfoHeader {
    int32_t width = 0;
    int32_t height = 0;
    int bitsPerPixel = 0;
    uint32_t compression = 0;
};

inline InfoHeader readInfoHeader(const uint8_t* info) {
    return {int32_t(littleEndian(info + 4, 4)), int32_t(littleEndian(info + 8, 4)),
            int(littleEndian(info + 14, 2)), littleEndian(info + 16, 4)};
}
