/*
 * Paints the static backdrop of the gallery as one canvas: a shaded background, a title strip
 * closed by a groove, then a framed, labelled cell with an empty well for each record in
 * kGalleryCells. Later drawing covers earlier, so the shading has to come first and the wells
 * last. The controls themselves are not drawn here.
 */
#include "tools/gallery_artwork/gallery_artwork.h"
#include "tools/gallery_artwork/gallery_cells.h"
#include "tools/gallery_artwork/gallery_colours.h"

namespace artwork {

Canvas paintGalleryPanel(const Fonts& fonts) {
    Canvas panel(kGalleryPanelWidth, kGalleryPanelHeight, kGalleryPanel);
    // A gentle light from the top, so the panel does not look like a flat fill.
    for (int y = 0; y < panel.height(); ++y) {
        // Falls from +6 at the top row to nearly -4 at the bottom, crossing zero 60% of the way
        // down.
        const float shade = 10.0f * (1.0f - float(y) / float(panel.height())) - 4.0f;
        for (int x = 0; x < panel.width(); ++x) panel.lighten(x, y, shade);
    }
    panel.fillRect(0, kGalleryTitleHeight - 2, panel.width(), 1, kGalleryGroove, 0.6f);
    panel.fillRect(0, kGalleryTitleHeight - 1, panel.width(), 1, kGalleryLabel, 0.15f);
    drawText(panel, fonts.title.render("warpfx control gallery", 20.0f), 12, 27, kGalleryLabel,
             TextEffect::Embossed);
    drawText(panel, fonts.label.render("every control kind, built from a layout record", 13.0f),
             kGalleryPanelWidth - 300, 26, scaled(kGalleryLabel, 0.7f), TextEffect::Engraved);

    for (const GalleryCell& cell : kGalleryCells) {
        const int left = cell.column * kGalleryCellWidth;
        const int top = kGalleryTitleHeight + cell.row * kGalleryCellHeight;
        // The inset of 3 on each side leaves 6 pixels between neighbouring frames.
        panel.bevel(left + 3, top + 3, kGalleryCellWidth - 6, kGalleryCellHeight - 6, 18.0f);
        drawText(panel, fonts.label.render(cell.label, 13.0f), left + kGalleryWellInsetX,
                 top + 19, kGalleryLabel, TextEffect::Embossed);
        const int wellLeft = left + kGalleryWellInsetX;
        const int wellTop = top + kGalleryWellTop;
        // Opaque fill over the shaded panel, since paintHighlighted only skips pixels that equal
        // kGalleryWell exactly.
        panel.fillRect(wellLeft, wellTop, kGalleryWellWidth, kGalleryWellHeight, kGalleryWell);
        // The rim lies outside the well, so every pixel inside is the well colour.
        panel.bevel(wellLeft - 1, wellTop - 1, kGalleryWellWidth + 2, kGalleryWellHeight + 2,
                    -24.0f);
    }
    return panel;
}

}  // namespace artwork
