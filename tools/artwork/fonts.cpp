/*
 * Builds the three font paths under the given root and constructs a Font from each.
 */
#include "tools/artwork/fonts.h"

namespace artwork {

Fonts::Fonts(const std::string& fontRoot)
    : title(fontRoot + "/liberation/LiberationSans-Bold.ttf"),
      label(fontRoot + "/liberation/LiberationSansNarrow-Bold.ttf"),
      small(fontRoot + "/dejavu/DejaVuSans-Bold.ttf") {}

}  // namespace artwork
