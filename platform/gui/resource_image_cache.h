// The decoded pixels of bitmap resources, one image per resource for the whole process:
// every instance's editor draws from the same copy, and it is freed when the last bitmap
// using it goes. Editors of several instances may be made, opened and closed on different
// threads, so the cache is locked; the audio thread never comes here.
#pragma once

#include <memory>

#include "platform/gui/bmp_decoder.h"

// The image of resource resourceId, decoded now if no bitmap holds it; null when it does
// not decode.
std::shared_ptr<const DecodedImage> sharedResourceImage(int resourceId);

// How many times resources were decoded in this process so far, and how many decoded
// images are held now: what tests and measurements look at.
int resourceDecodeCount();
int liveResourceImageCount();
