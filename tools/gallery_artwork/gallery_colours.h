// The gallery's palette: every control bitmap is painted on the well colour, so a
// control drawn as an opaque rectangle sits in its well without a seam.
#pragma once

#include "tools/artwork/canvas.h"

namespace artwork {

inline constexpr Colour kGalleryPanel{44, 50, 58};
inline constexpr Colour kGalleryWell{26, 30, 36};
inline constexpr Colour kGalleryLabel{196, 204, 214};
inline constexpr Colour kGalleryGroove{10, 12, 15};
inline constexpr Colour kGalleryMetal{150, 158, 168};
inline constexpr Colour kGalleryGreen{120, 204, 90};
inline constexpr Colour kGalleryAmber{236, 176, 64};
inline constexpr Colour kGalleryRed{226, 72, 60};

}  // namespace artwork
