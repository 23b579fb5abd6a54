// The faces the artwork is lettered in, read from the system's font folder.
#pragma once

#include <string>

#include "tools/artwork/text.h"

namespace artwork {

struct Fonts {
    Font title;  // the product name
    Font label;  // parameter labels and captions
    Font small;  // the smallest print, where legibility matters most

    // fontRoot holds the liberation/ and dejavu/ folders (Debian's
    // /usr/share/fonts/truetype); throws std::runtime_error for a missing face.
    explicit Fonts(const std::string& fontRoot);
};

}  // namespace artwork
