// Frame strips for the tests: every frame one colour, frame k of colour base + k, so a
// pixel tells which frame was drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "control_harness.h"

namespace controls_test {

inline BitmapRef stripBitmap(int width, int frameHeight, int frames, uint32_t base) {
    std::vector<uint32_t> pixels;
    pixels.reserve(size_t(width) * size_t(frameHeight) * size_t(frames));
    for (int k = 0; k < frames; ++k) {
        pixels.insert(pixels.end(), size_t(width) * size_t(frameHeight), base + uint32_t(k));
    }
    return BitmapRef(new CBitmap(width, frameHeight * frames, std::move(pixels)));
}

}  // namespace controls_test
