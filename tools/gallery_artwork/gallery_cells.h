// The gallery's panel: a title strip above a grid of labelled cells, one per control
// kind, each with a flat well that the controls' bitmaps are painted to match.
#pragma once

namespace artwork {

inline constexpr int kGalleryTitleHeight = 40;
inline constexpr int kGalleryCellWidth = 180;
inline constexpr int kGalleryCellHeight = 120;
inline constexpr int kGalleryColumns = 4;
// The well inside a cell, below its label.
inline constexpr int kGalleryWellInsetX = 8;
inline constexpr int kGalleryWellTop = 26;
inline constexpr int kGalleryWellWidth = 164;
inline constexpr int kGalleryWellHeight = 86;

struct GalleryCell {
    int column;
    int row;
    const char* label;
};

inline constexpr GalleryCell kGalleryCells[] = {
    {0, 0, "0  vertical fader"},
    {1, 0, "1  horizontal fader"},
    {2, 0, "2  value display"},
    {3, 0, "12  menu display"},
    {0, 1, "3  rotary knob"},
    {1, 1, "8  horizontal step switch"},
    {2, 1, "9  vertical step switch"},
    {3, 1, "10  toggle switch"},
    {0, 2, "11  momentary button"},
    {1, 2, "19  bar meters"},
    {2, 2, "20  decaying frame display"},
    {3, 2, "21  frame display"},
    // Groups, with the kind of their invisible members.
    {0, 3, "13 + 14  XY pad"},
    {1, 3, "15 + 16  polar pad"},
    {2, 3, "17 + 18  sector pad"},
    {3, 3, "4 + 5  note keyboard"},
    {0, 4, "22 + 23  multi-handle slider"},
    {1, 4, "6 + 7  curve editor"},
};

inline constexpr int galleryRowCount() {
    int rows = 0;
    for (const GalleryCell& cell : kGalleryCells) rows = cell.row + 1 > rows ? cell.row + 1 : rows;
    return rows;
}

inline constexpr int kGalleryPanelWidth = kGalleryColumns * kGalleryCellWidth;
inline constexpr int kGalleryPanelHeight = kGalleryTitleHeight + galleryRowCount() * kGalleryCellHeight;

}  // namespace artwork
