// Pictures for looking at the artwork: each bitmap as PNG, and the editor as it
// will appear, composed from the bitmaps with handles and values in place.
#pragma once

#include <string>
#include <vector>

#include "tools/artwork/artwork_set.h"
#include "tools/artwork/fonts.h"

namespace artwork {

// Writes <name>.png for every file, editor.png and editor-3x.png into directory
// (which must exist). Throws std::runtime_error when a file cannot be written.
void writePreviews(const std::vector<ArtworkFile>& files, const Fonts& fonts,
                   const std::string& directory);

}  // namespace artwork
