// warpfx_render_editor OUT.png: opens the editor of a fresh effect (all parameters at
// their defaults) on the headless system and writes what its frame shows.
#include <cstdio>

#include "editor/create_effect_editor.h"
#include "editor/effect_editor.h"
#include "platform/gui/editor_picture.h"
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
    return writeEditorPicture(static_cast<CEffectEditor*>(effect.getEditor()), argv[1]);
}
