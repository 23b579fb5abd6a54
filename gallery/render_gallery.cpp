// warpfx_render_gallery OUT.png: opens the gallery's editor with every parameter at
// its default on the headless system and writes what its frame shows.
#include <cstdio>

#include "gallery/gallery_editor.h"
#include "gallery/gallery_effect.h"
#include "platform/gui/png_writer.h"
#include "platform/os/headless.h"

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
    AEffEditor* editor = createGalleryEditor(&effect);
    if (editor == nullptr) {
        std::fprintf(stderr, "the gallery's editor could not be created: its bitmaps are missing\n");
        return 1;
    }
    ERect* rect = nullptr;
    editor->getRect(&rect);
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    editor->open(os::headless::addFakeWindow(nullptr, {width, height}, true));
    editor->idle();
    const CFrame* frame = static_cast<CGalleryEditor*>(editor)->getFrame();
    const bool written = writePng(argv[1], frame->pixels().data(), width, height);
    editor->close();
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
