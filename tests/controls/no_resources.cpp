// The controls' tests make their bitmaps from pixels and load none by number.
#include "platform/os/embedded_resources.h"

namespace os {

const EmbeddedResource kEmbeddedResources[] = {{0, nullptr, 0}};
const int kEmbeddedResourceCount = 0;

}  // namespace os
