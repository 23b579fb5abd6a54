// The fader handle: a green cap with a bevel and a centre line.
#pragma once

#include "tools/artwork/canvas.h"

namespace artwork {

Canvas paintHandle();

}  // namespace artwork
