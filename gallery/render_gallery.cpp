// warpfx_render_gallery OUT.png: opens the gallery's editor with every parameter at
// its default on the headless system and writes what its frame shows.
#include <cstdio>

#include "gallery/gallery_editor.h"
#include "gallery/gallery_effect.h"
#include "platform/gui/editor_picture.h"

namespace {

intptr_t VST_CALL silentHost(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
        return 2;
    }
    CGalleryEffect effect(silentHost);
    return writeEditorPicture(static_cast<CGalleryEditor*>(createGalleryEditor(&effect)), argv[1]);
}
