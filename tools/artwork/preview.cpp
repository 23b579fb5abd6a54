/*
 * Decodes the artwork's BMP bytes back into RGB pictures, saves each one as a PNG, then builds a
 * picture of the whole editor from the same pictures. The list is read by position: entry 0 is the
 * background, the entries from 1 on are the fader tracks and entry 6 is the handle, so its order
 * matters. The composed editor is saved once at its own size and once enlarged three times.
 */
#include "tools/artwork/preview.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "tools/artwork/panel_layout.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace artwork {

namespace {

// Rows are packed without padding, so the stride is width * 3 bytes. The writer returns 0 on
// failure, which becomes an exception here.
void writePng(const RgbImage& image, const std::string& path) {
    if (!stbi_write_png(path.c_str(), image.width, image.height, 3, image.rgb.data(),
                        image.width * 3)) {
        throw std::runtime_error("cannot write " + path);
    }
}

// Copies the top left part of source without blending, limited by the given box, by the source's
// own size and by the target's edges.
void paste(RgbImage& target, const RgbImage& source, int left, int top, int width, int height) {
    for (int y = 0; y < height && y < source.height; ++y) {
        for (int x = 0; x < width && x < source.width; ++x) {
            const int tx = left + x, ty = top + y;
            if (tx < 0 || ty < 0 || tx >= target.width || ty >= target.height) continue;
            for (int c = 0; c < 3; ++c) {
                target.rgb[(size_t(ty) * size_t(target.width) + size_t(tx)) * 3 + size_t(c)] =
                    source.rgb[(size_t(y) * size_t(source.width) + size_t(x)) * 3 + size_t(c)];
            }
        }
    }
}

// Repeats each pixel as a factor x factor block by integer division: with factor 3, columns 0 to 2
// read source column 0 and columns 3 to 5 read column 1. The factor must be at least 1.
RgbImage upscaled(const RgbImage& image, int factor) {
    RgbImage big{image.width * factor, image.height * factor, {}};
    big.rgb.resize(size_t(big.width) * size_t(big.height) * 3);
    for (int y = 0; y < big.height; ++y) {
        for (int x = 0; x < big.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                big.rgb[(size_t(y) * size_t(big.width) + size_t(x)) * 3 + size_t(c)] =
                    image.rgb[(size_t(y / factor) * size_t(image.width) + size_t(x / factor)) * 3 +
                              size_t(c)];
            }
        }
    }
    return big;
}

// The editor at some sample values: each fader composes track and handle, each
// display shows 100 x value in black on its fill.
RgbImage composeEditor(const std::vector<ArtworkFile>& files, const Fonts& fonts) {
    RgbImage editor = decodeBmp(files[0].bytes);
    const RgbImage handle = decodeBmp(files[6].bytes);
    const float values[kFaderCount] = {0.35f, 0.5f, 0.8f, 0.25f, 0.6f};
    for (int i = 0; i < kFaderCount; ++i) {
        const FaderPlace& f = kFaderPlaces[i];
        // Decoded afresh for each fader, because the handle is pasted into this copy.
        RgbImage track = decodeBmp(files[size_t(i) + 1].bytes);
        const int travel = f.trackEnd - f.trackStart;
        // Value 1 puts the handle at trackStart and value 0 at trackEnd. With a travel of 60,
        // value 0.25 gives 60 * 0.75 = 45 rows below trackStart, rounded to the nearest row.
        const int top = int(std::floor(travel * (1.0f - values[i]) + 0.5f)) + f.trackStart;
        paste(track, handle, kHandleOffsetX, top, f.width - kHandleOffsetX, kHandleHeight);
        paste(editor, track, f.x, f.y, f.width, f.height);

        Canvas display(kDisplayWidth, kDisplayHeight,
                       Colour{kDisplayFill[0], kDisplayFill[1], kDisplayFill[2]});
        char text[16];
        std::snprintf(text, sizeof text, "%d", int(std::floor(values[i] * 100.0f + 0.5f)));
        const TextMask mask = fonts.title.render(text, 10.0f);
        // Centres the part above the baseline and ignores descenders, one row above the exact
        // middle: a display 20 high and a baseline of 10 give row 14, so the mask starts at row 4.
        drawText(display, mask, (kDisplayWidth - mask.width) / 2,
                 (kDisplayHeight + mask.baseline) / 2 - 1, Colour{0, 0, 0});
        paste(editor, toRgb(display), f.displayX, f.displayY, kDisplayWidth, kDisplayHeight);
    }
    return editor;
}

}  // namespace

void writePreviews(const std::vector<ArtworkFile>& files, const Fonts& fonts,
                   const std::string& directory) {
    for (const ArtworkFile& file : files) {
        // Cuts at the last dot only. A name without a dot is kept whole, since substr accepts npos
        // as the length.
        const std::string stem = file.fileName.substr(0, file.fileName.rfind('.'));
        writePng(decodeBmp(file.bytes), directory + "/" + stem + ".png");
    }
    const RgbImage editor = composeEditor(files, fonts);
    writePng(editor, directory + "/editor.png");
    writePng(upscaled(editor, 3), directory + "/editor-3x.png");
}

}  // namespace artwork
