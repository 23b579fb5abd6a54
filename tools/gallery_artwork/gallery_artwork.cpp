#include "tools/gallery_artwork/gallery_artwork.h"

namespace artwork {

namespace {

std::string fileName(int resourceId, const char* name) {
    return std::to_string(resourceId) + "-" + name + ".bmp";
}

ArtworkFile file(int resourceId, const char* name, const Canvas& canvas) {
    return {resourceId, fileName(resourceId, name), encodeBmp24(toRgb(canvas))};
}

// The panel is the largest picture: 16 bits a pixel keep the plug-in small.
ArtworkFile panelFile(const Canvas& canvas) {
    return {101, fileName(101, "panel"),
            encodeBmp565(canvas.width(), canvas.height(), toRgb565(canvas))};
}

}  // namespace

// The sizes are the ones the gallery's layout places the controls at.
std::vector<ArtworkFile> generateGalleryArtwork(const std::string& fontRoot) {
    const Fonts fonts(fontRoot);
    return {
        panelFile(paintGalleryPanel(fonts)),
        file(102, "knob", paintKnobStrip(64, 48)),
        file(103, "steps", paintHorizontalSwitchStrip(5, 120, 24)),
        file(104, "range", paintVerticalSwitchStrip(3, 28, 72)),
        file(105, "toggle", paintToggle(32, 48)),
        file(106, "button", paintButtonFrames(fonts, 64, 32)),
        file(107, "bar-unlit", paintBar(120, 10, false)),
        file(108, "bar-lit", paintBar(120, 10, true)),
        file(109, "column-unlit", paintBar(12, 72, false)),
        file(110, "column-lit", paintBar(12, 72, true)),
        file(111, "lamp", paintLampStrip(11, 28)),
        file(112, "levels", paintLevelStrip(fonts, 72, 24)),
        file(113, "track-upright", paintFaderTrack(16, 76)),
        file(114, "handle-upright", paintFaderHandle(16, 12)),
        file(115, "track-across", paintFaderTrack(120, 16)),
        file(116, "handle-across", paintFaderHandle(12, 16)),
        file(117, "pad", paintPadSurface(164, 86)),
        file(118, "pad-handle", paintHandleDisc(12)),
        file(119, "polar", paintPolarSurface(86, 6.0f, 34.0f)),
        file(120, "sector-glow", paintSectorGlow(86, 34.0f)),
        file(121, "sector-handles", paintHandleDiscStrip(8, 5)),
        file(122, "keyboard", paintKeyboard(14, 11, 56, 34)),
        file(123, "key-markers", paintKeyMarkers(14, 11, 56, 34, 25)),
        file(124, "slider-track", paintFaderTrack(150, 24)),
        file(125, "slider-handle", paintFaderHandle(10, 20)),
        file(126, "curve-sheet", paintCurveSheet(164, 86)),
        file(127, "curve-handle", paintHandleDisc(9)),
    };
}

}  // namespace artwork
