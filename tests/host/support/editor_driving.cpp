/*
 * Drives an editor window from outside its process and checks what it shows. The placement parsed
 * from the host's error output gives screen coordinates, clicks go through xdotool, and close
 * requests are sent directly over Xlib. A PNG is decoded to RGBA and compared pixel by pixel with
 * the fixture's pattern.
 */
#include "tests/host/support/editor_driving.h"

#include <cstdio>
#include <sstream>

#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, ...) would rename gtest's own types.
#include <X11/Xlib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tests/host/fixtures/fixture_pattern.h"
#include "tests/host/support/host_test_support.h"

namespace hosttest {

// Returns the first line from which all four numbers can be read; a partial match is skipped, and
// no match gives nullopt.
std::optional<EditorPlacement> parseEditorPlacement(const std::string& err) {
    for (const std::string& line : lines(err)) {
        EditorPlacement placement;
        if (std::sscanf(line.c_str(), "plughost: editor open, %d x %d at %d,%d", &placement.width, &placement.height,
                        &placement.x, &placement.y) == 4)
            return placement;
    }
    return std::nullopt;
}

void clickAt(int x, int y) {
    const ProcessResult result =
        runProcess({XDOTOOL, "mousemove", std::to_string(x), std::to_string(y), "click", "1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
}

bool closeWindowsTitled(const std::string& title) {
    // xdotool treats the name as a regular expression. The anchors demand the whole title, but
    // special characters in the title keep their regex meaning.
    const ProcessResult search = runProcess({XDOTOOL, "search", "--name", "^" + title + "$"});
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    bool found = false;
    // The search prints decimal window ids separated by whitespace; with no match the loop does
    // not run and the result is false.
    std::istringstream ids(search.out);
    for (unsigned long id; ids >> id;) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = protocols;
        event.xclient.format = 32;
        // This is the message a window manager sends for its close button, so the program can shut
        // the window down itself instead of being cut off.
        event.xclient.data.l[0] = static_cast<long>(deleteWindow);
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, id, False, NoEventMask, &event);
        found = true;
    }
    // Closing the display also flushes the queued events; without it they could stay in Xlib's
    // output buffer.
    XCloseDisplay(display);
    return found;
}

Image loadPng(const std::filesystem::path& path) {
    int width = 0, height = 0, channels = 0;
    // The final 4 forces RGBA output whatever the file holds; channels receives the file's own
    // count.
    unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    Image image{width, height, std::vector<uint8_t>(pixels, pixels + static_cast<size_t>(width) * height * 4)};
    stbi_image_free(pixels);
    return image;
}

// A wrong size counts as every pattern pixel differing, which also keeps the loops from comparing
// outside the pattern.
int pixelsDifferingFromPattern(const Image& image) {
    if (image.width != fixture::kEditorWidth || image.height != fixture::kEditorHeight)
        return fixture::kEditorWidth * fixture::kEditorHeight;
    int differing = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Rows are packed without padding, so in an image 100 wide pixel (2, 1) starts at byte
            // 408. Alpha is not compared.
            const uint8_t* p = &image.rgba[static_cast<size_t>((y * image.width + x) * 4)];
            if (!(fixture::Rgb{p[0], p[1], p[2]} == fixture::patternPixel(x, y))) ++differing;
        }
    }
    return differing;
}

}  // namespace hosttest
