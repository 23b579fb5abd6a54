// The editor's background: the whole 320 x 255 panel, slots and displays included.
#pragma once

#include "tools/artwork/canvas.h"
#include "tools/artwork/fonts.h"

namespace artwork {

Canvas paintBackground(const Fonts& fonts);

}  // namespace artwork
