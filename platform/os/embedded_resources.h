// Bitmaps built into the program on systems without resource sections. The product
// that links a backend supplies this table (generated from resources/ at build time).
#pragma once

#include <cstddef>

namespace os {

struct EmbeddedResource {
    int id;
    const unsigned char* bytes;
    size_t size;
};

extern const EmbeddedResource kEmbeddedResources[];
extern const int kEmbeddedResourceCount;

}  // namespace os
