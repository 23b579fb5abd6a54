/*
 * Paints the gallery's whole bitmap set in memory and returns it as numbered BMP files. The panel
 * comes first as 101, then the pieces in table order, then lit copies of those that ask for one,
 * made from the canvases already painted. Numbers are handed out by counting, so the order of the
 * table decides each file's number and name.
 */
#include "tools/gallery_artwork/gallery_artwork.h"

namespace artwork {

namespace {

// Number 102 and the name knob give 102-knob.bmp.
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
    struct Piece {
        const char* name;
        Canvas canvas;
        // Drawn by a control that shows a highlight, which takes a lit copy.
        bool highlights = false;
    };
    // The 26 pieces take 102 to 127 and the 20 lit copies 128 to 147. Inserting a piece shifts
    // every number after it, including those of all the lit copies, so anything that refers to the
    // numbers must follow.
    const Piece pieces[] = {
        {"knob", paintKnobStrip(64, 48), true},
        {"steps", paintHorizontalSwitchStrip(5, 120, 24), true},
        {"range", paintVerticalSwitchStrip(3, 28, 72), true},
        {"toggle", paintToggle(32, 48), true},
        {"button", paintButtonFrames(fonts, 64, 32), true},
        {"bar-unlit", paintBar(120, 10, false)},
        {"bar-lit", paintBar(120, 10, true)},
        {"column-unlit", paintBar(12, 72, false)},
        {"column-lit", paintBar(12, 72, true)},
        {"lamp", paintLampStrip(11, 28)},
        {"levels", paintLevelStrip(fonts, 72, 24)},
        {"track-upright", paintFaderTrack(16, 76), true},
        {"handle-upright", paintFaderHandle(16, 12), true},
        {"track-across", paintFaderTrack(120, 16), true},
        {"handle-across", paintFaderHandle(12, 16), true},
        {"pad", paintPadSurface(164, 86), true},
        {"pad-handle", paintHandleDisc(12), true},
        {"polar", paintPolarSurface(86, 6.0f, 34.0f), true},
        {"sector-glow", paintSectorGlow(86, 34.0f), true},
        {"sector-handles", paintHandleDiscStrip(8, 5), true},
        {"keyboard", paintKeyboard(14, 11, 56, 34), true},
        {"key-markers", paintKeyMarkers(14, 11, 56, 34, 25), true},
        {"slider-track", paintFaderTrack(150, 24), true},
        {"slider-handle", paintFaderHandle(10, 20), true},
        {"curve-sheet", paintCurveSheet(164, 86), true},
        {"curve-handle", paintHandleDisc(9), true},
    };
    std::vector<ArtworkFile> files{panelFile(paintGalleryPanel(fonts))};
    int resourceId = 102;
    for (const Piece& piece : pieces) files.push_back(file(resourceId++, piece.name, piece.canvas));
    // The lit copies follow, in the same order.
    for (const Piece& piece : pieces) {
        // Skipped pieces use up no number, so the lit copies stay consecutive: button-highlight is
        // 132 and track-upright-highlight is 133, although six pieces lie between them in the
        // table.
        if (!piece.highlights) continue;
        const std::string name = std::string(piece.name) + "-highlight";
        files.push_back(file(resourceId++, name.c_str(), paintHighlighted(piece.canvas)));
    }
    return files;
}

}  // namespace artwork
