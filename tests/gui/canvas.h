// A small pixel buffer with a context over it, and ways to read what was drawn.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/gui/draw_context.h"

struct Canvas {
    int width;
    int height;
    std::vector<uint32_t> pixels;
    CDrawContext context;

    Canvas(int width, int height, uint32_t fill = 0)
        : width(width), height(height), pixels(size_t(width) * height, fill),
          context(nullptr, pixels.data(), width, height) {}

    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }

    // One line per row: '#' where the pixel is ink, '.' elsewhere.
    std::string art(uint32_t ink) const {
        std::string out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) out += at(x, y) == ink ? '#' : '.';
            out += '\n';
        }
        return out;
    }

    // The smallest rectangle holding every pixel that differs from background;
    // empty when there is none.
    CRect inkBox(uint32_t background) const {
        CRect box(width, height, 0, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != background) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x + 1);
                    box.bottom = std::max(box.bottom, y + 1);
                }
        return box.isEmpty() ? CRect() : box;
    }
};

// Pictures in tests are written one row per string.
inline std::string rows(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) out += std::string(line) + '\n';
    return out;
}
