// warpfx_render_editor OUT.png: opens the editor of a fresh effect (all parameters at
// their defaults) on the headless system and writes what its frame shows.
#include <cstdio>

#include "editor/create_effect_editor.h"
#include "editor/effect_editor.h"
#include "platform/gui/png_writer.h"
#include "platform/os/headless.h"
#include "plugin/effect.h"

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
    CEffect effect(silentHost, createEffectEditor);
    auto* editor = static_cast<CEffectEditor*>(effect.getEditor());
    if (editor == nullptr) {
        std::fprintf(stderr, "the editor could not be created: its bitmaps are missing\n");
        return 1;
    }
    ERect* rect = nullptr;
    editor->getRect(&rect);
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    editor->open(os::headless::addFakeWindow(nullptr, {width, height}, true));
    editor->idle();
    const bool written =
        writePng(argv[1], editor->getFrame()->pixels().data(), width, height);
    editor->close();
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
