// The test artwork of the control gallery: its panel and one bitmap per control
// piece (knob film strip, switch strips, button frames, meter images, lamps, fader
// tracks and handles), as the bytes of their BMP files.
#pragma once

#include <string>
#include <vector>

#include "tools/artwork/artwork_set.h"
#include "tools/artwork/fonts.h"

namespace artwork {

// Resources 101 upwards in order, as committed in gallery/bitmaps: the panel, the
// pieces, then the highlighted pieces. fontRoot as for
// Fonts; throws std::runtime_error when a font is missing.
std::vector<ArtworkFile> generateGalleryArtwork(const std::string& fontRoot);

// The pieces, each on the well colour.
Canvas paintGalleryPanel(const Fonts& fonts);
Canvas paintKnobStrip(int frames, int size);
Canvas paintHorizontalSwitchStrip(int positions, int width, int height);
Canvas paintVerticalSwitchStrip(int positions, int width, int frameHeight);
Canvas paintToggle(int width, int halfHeight);
Canvas paintButtonFrames(const Fonts& fonts, int width, int frameHeight);
Canvas paintBar(int width, int height, bool lit);
Canvas paintLampStrip(int frames, int size);
Canvas paintLevelStrip(const Fonts& fonts, int width, int frameHeight);
Canvas paintFaderTrack(int width, int height);
Canvas paintFaderHandle(int width, int height);

// The group controls' pieces. Handles and markers are hard-edged on white, the key
// colour of transparent draws, so only their shapes show.
Canvas paintPadSurface(int width, int height);
Canvas paintHandleDisc(int size);
// Discs of baseSize, baseSize + 1, ... pixels one below the other.
Canvas paintHandleDiscStrip(int baseSize, int count);
// A round pad with rings at the inner and outer radius, and the glow its sector shows.
Canvas paintPolarSurface(int size, float inner, float outer);
Canvas paintSectorGlow(int size, float outer);
Canvas paintKeyboard(int whiteKeys, int keyWidth, int height, int blackHeight);
// One frame per note from the lowest key on, that key marked.
Canvas paintKeyMarkers(int whiteKeys, int keyWidth, int height, int blackHeight, int notes);
// Light paper with a grid, on which the curve's black lines show.
Canvas paintCurveSheet(int width, int height);

// The piece as a highlighted control draws it: lighter and warmer, with the well and
// the transparent key left as they are.
Canvas paintHighlighted(const Canvas& piece);

}  // namespace artwork
