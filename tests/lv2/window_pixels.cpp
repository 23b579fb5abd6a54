/*
 * Copies an X window's contents into the RGBA layout used for the PNG screenshots, so the two can
 * be compared byte by byte. Both comparisons ignore alpha and report a size mismatch as one more
 * than the first picture's pixel count, a number no real comparison can reach.
 */
#include "tests/lv2/window_pixels.h"

#include <X11/Xutil.h>

#include <cstring>

namespace lv2test {

using hosttest::Image;

Image windowPixels(Display* display, Window window, int width, int height)
{
    XSync(display, False);
    XImage* image = XGetImage(display, window, 0, 0, unsigned(width), unsigned(height), AllPlanes,
                              ZPixmap);
    Image pixels;
    if (image == nullptr) return pixels;
    pixels.width = width;
    pixels.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Assumes red, green and blue in bits 16 to 23, 8 to 15 and 0 to 7: 0x336699 becomes
            // 0x33, 0x66, 0x99 and an opaque alpha.
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.rgba.insert(pixels.rgba.end(),
                               {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), 255});
        }
    }
    XDestroyImage(image);
    return pixels;
}

int differingPixels(const Image& a, const Image& b)
{
    // For 320 x 255 this gives 81601.
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int differing = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4) {
        differing += std::memcmp(&a.rgba[i], &b.rgba[i], 3) != 0;
    }
    return differing;
}

Difference differenceByColumns(const Image& a, const Image& b, int first, int last)
{
    Difference difference;
    if (a.width != b.width || a.height != b.height) {
        difference.outside = a.width * a.height + 1;
        return difference;
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Four bytes per pixel, row by row: at width 320, x = 1 and y = 1 give byte 1284.
            const size_t i = size_t(y * a.width + x) * 4;
            if (std::memcmp(&a.rgba[i], &b.rgba[i], 3) == 0) continue;
            (x >= first && x <= last ? difference.inside : difference.outside)++;
        }
    }
    return difference;
}

}  // namespace lv2test
