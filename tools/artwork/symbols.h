// The small symbols printed above the fader slots, one per parameter, chosen by the
// fader's number (0 Warp, 1 Pitch, 2 Filter, 3 RevAmt, 4 RoomSz).
#pragma once

#include "tools/artwork/canvas.h"

namespace artwork {

// Draws symbol `index` centred on `centre`, about 15 x 11 pixels.
void drawParameterSymbol(Canvas& canvas, int index, PointF centre, Colour colour);

}  // namespace artwork
