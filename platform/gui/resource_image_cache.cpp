#include "platform/gui/resource_image_cache.h"

#include <map>
#include <mutex>

#include "platform/os/os.h"

namespace {

struct Cache {
    std::mutex lock;
    // Expired entries stay: there is one per resource number ever used, a handful.
    std::map<int, std::weak_ptr<const DecodedImage>> images;
    int decodes = 0;
};

// Destroyed with the module, so that unloading it leaves nothing behind. A bitmap
// released after that does not come here: only decoding and the counts do.
Cache& cache() {
    static Cache instance;
    return instance;
}

}  // namespace

std::shared_ptr<const DecodedImage> sharedResourceImage(int resourceId) {
    Cache& c = cache();
    // Decoding under the lock lets a second editor opening at the same time wait for
    // the first one's image instead of decoding its own.
    const std::lock_guard<std::mutex> held(c.lock);
    std::weak_ptr<const DecodedImage>& entry = c.images[resourceId];
    if (std::shared_ptr<const DecodedImage> image = entry.lock()) return image;
    auto image = std::make_shared<DecodedImage>();
    ++c.decodes;
    if (!decodeBmp(os::loadBitmapResource(resourceId), *image)) return nullptr;
    entry = image;
    return image;
}

int resourceDecodeCount() {
    Cache& c = cache();
    const std::lock_guard<std::mutex> held(c.lock);
    return c.decodes;
}

int liveResourceImageCount() {
    Cache& c = cache();
    const std::lock_guard<std::mutex> held(c.lock);
    int live = 0;
    for (const auto& entry : c.images) live += entry.second.expired() ? 0 : 1;
    return live;
}
