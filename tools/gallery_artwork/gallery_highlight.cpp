#include "tools/gallery_artwork/gallery_artwork.h"
#include "tools/gallery_artwork/gallery_colours.h"

namespace artwork {

namespace {

// Warm rather than white, so no mix ever lands on the key colour of transparent draws.
constexpr Colour kHighlightTint{255, 236, 190};
constexpr float kHighlightStrength = 0.3f;

bool same(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

}  // namespace

Canvas paintHighlighted(const Canvas& piece) {
    Canvas lit = piece;
    const Colour key{255, 255, 255};
    for (int y = 0; y < lit.height(); ++y) {
        for (int x = 0; x < lit.width(); ++x) {
            const Colour c = lit.at(x, y);
            // The well and the key stay, so a lit piece sits in its well without a seam
            // and a transparent one keeps its shape.
            if (same(c, key) || same(c, kGalleryWell)) continue;
            lit.set(x, y, mix(c, kHighlightTint, kHighlightStrength));
        }
    }
    return lit;
}

}  // namespace artwork
