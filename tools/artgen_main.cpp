// warpfx_artgen: paints the editor's seven bitmaps and writes them as BMP files.
//   warpfx_artgen [--fonts DIR] [--preview DIR] OUTPUT_DIR
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "tools/artwork/artwork_set.h"
#include "tools/artwork/preview.h"
#include "tools/artwork/write_file.h"

namespace {

constexpr const char* kDefaultFontRoot = "/usr/share/fonts/truetype";

// Returns 2 for a bad command line, which keeps it apart from the 1 that main returns when the
// work itself fails.
int usage() {
    std::fprintf(stderr, "usage: warpfx_artgen [--fonts DIR] [--preview DIR] OUTPUT_DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string fontRoot = kDefaultFontRoot;
    std::string previewDir;
    std::string outputDir;
    for (int i = 1; i < argc; ++i) {
        // An option given last has no value. It then matches neither option branch, and its dash
        // keeps it from being taken as the output directory, so usage is shown.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--fonts") == 0 && hasValue) {
            fontRoot = argv[++i];
        } else if (std::strcmp(argv[i], "--preview") == 0 && hasValue) {
            previewDir = argv[++i];
        } else if (argv[i][0] != '-' && outputDir.empty()) {
            outputDir = argv[i];
        } else {
            return usage();
        }
    }
    if (outputDir.empty()) return usage();

    try {
        // Everything is painted before the first file is written, so a missing font leaves the
        // output directory as it was.
        const std::vector<artwork::ArtworkFile> files = artwork::generateArtwork(fontRoot);
        for (const artwork::ArtworkFile& file : files) {
            artwork::writeFile(outputDir + "/" + file.fileName, file.bytes);
        }
        if (!previewDir.empty()) {
            artwork::writePreviews(files, artwork::Fonts(fontRoot), previewDir);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "warpfx_artgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
