// warpfx_gallery_artgen: paints the control gallery's bitmaps and writes them as BMP
// files.
//   warpfx_gallery_artgen [--fonts DIR] OUTPUT_DIR
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/artwork/write_file.h"
#include "tools/gallery_artwork/gallery_artwork.h"

namespace {

constexpr const char* kDefaultFontRoot = "/usr/share/fonts/truetype";

int usage() {
    std::fprintf(stderr, "usage: warpfx_gallery_artgen [--fonts DIR] OUTPUT_DIR\n");
    return 2;
}

}  // namespace

// Returns 0 on success, 1 when generating or writing fails and 2 for wrong arguments.
int main(int argc, char** argv) {
    std::string fontRoot = kDefaultFontRoot;
    std::string outputDir;
    for (int i = 1; i < argc; ++i) {
        // A trailing --fonts without a directory fails this test, then the dash test below, and
        // ends in the usage text. So does a second output directory.
        if (std::strcmp(argv[i], "--fonts") == 0 && i + 1 < argc) {
            fontRoot = argv[++i];
        } else if (argv[i][0] != '-' && outputDir.empty()) {
            outputDir = argv[i];
        } else {
            return usage();
        }
    }
    if (outputDir.empty()) return usage();
    try {
        // The whole set is generated before the first write, so a missing font leaves no files
        // behind, whereas a failed write leaves the earlier ones.
        for (const artwork::ArtworkFile& file : artwork::generateGalleryArtwork(fontRoot)) {
            artwork::writeFile(outputDir + "/" + file.fileName, file.bytes);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "warpfx_gallery_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
