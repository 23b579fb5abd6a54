// Pointer shapes and hiding as the server shows them (read through XFixes).
#include "tests/os/x11_fixture.h"

#include <X11/extensions/Xfixes.h>

namespace {

using namespace x11test;

// The pointer's current image, as ARGB pixels, with its size in front.
std::vector<unsigned long> cursorImage(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr) return {};
    std::vector<unsigned long> pixels{image->width, image->height};
    pixels.insert(pixels.end(), image->pixels, image->pixels + size_t(image->width) * image->height);
    XFree(image);
    return pixels;
}

bool invisible(const std::vector<unsigned long>& image) {
    for (size_t i = 2; i < image.size(); ++i) {
        if ((image[i] >> 24) & 0xFF) return false;
    }
    return image.size() > 2;
}

TEST_F(X11Window, CursorShapesAndHidingShowAtOnce) {
    int event, error;
    ASSERT_TRUE(XFixesQueryExtension(display, &event, &error));
    os::setPointerScreenPosition(onChild(30, 20));
    XSync(display, False);
    const auto arrow = cursorImage(display);

    child->setCursor(os::Cursor::SizeNorthSouth);
    std::vector<unsigned long> sizing;
    EXPECT_TRUE(waitUntil([&] { sizing = cursorImage(display); return sizing != arrow; }));

    os::showPointer(false);
    EXPECT_TRUE(waitUntil([&] { return invisible(cursorImage(display)); }));
    // The hidden pointer stays hidden when the shape changes underneath.
    child->setCursor(os::Cursor::Arrow);
    XSync(display, False);
    EXPECT_TRUE(invisible(cursorImage(display)));

    os::showPointer(true);
    EXPECT_TRUE(waitUntil([&] { return cursorImage(display) == arrow; }));
    child->setCursor(os::Cursor::SizeNorthSouth);
    EXPECT_TRUE(waitUntil([&] { return cursorImage(display) == sizing; }));
}

}  // namespace
