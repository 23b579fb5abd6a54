// Systems without resource sections carry the bitmaps in a table linked into the
// program; they are found by the same numbers as Windows resources.
#include "platform/os/embedded_resources.h"
#include "platform/os/os.h"

namespace os {

std::vector<uint8_t> loadBitmapResource(int resourceId) {
    for (int i = 0; i < kEmbeddedResourceCount; ++i) {
        const EmbeddedResource& resource = kEmbeddedResources[i];
        if (resource.id == resourceId && resource.bytes != nullptr) {
            return std::vector<uint8_t>(resource.bytes, resource.bytes + resource.size);
        }
    }
    return {};
}

}  // namespace os
