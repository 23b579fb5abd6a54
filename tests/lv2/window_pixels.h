// What an X window shows, read back from the X server, and how two pictures differ:
// the LV2 UI's pixels held against the VST 2 editor's screenshot.
#pragma once

#include <X11/Xlib.h>

#include "tests/host/support/editor_driving.h"

namespace lv2test {

// The window's top-left width x height pixels as RGBA; an empty image when the
// server cannot read them.
hosttest::Image windowPixels(Display* display, Window window, int width, int height);

// Pixels whose colour differs; every pixel and one more for pictures of different sizes.
int differingPixels(const hosttest::Image& a, const hosttest::Image& b);

// Pixels that differ inside the columns first..last and outside them.
struct Difference {
    int inside = 0;
    int outside = 0;
};
Difference differenceByColumns(const hosttest::Image& a, const hosttest::Image& b, int first,
                               int last);

}  // namespace lv2test
