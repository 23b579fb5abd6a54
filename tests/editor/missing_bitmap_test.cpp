// A program whose resources lack the editor's bitmaps: the editor cannot be made, so
// the effect has none and the entry point refuses it.
#include <gtest/gtest.h>

#include "editor/create_effect_editor.h"
#include "platform/os/embedded_resources.h"
#include "plugin/effect.h"

namespace os {
const unsigned char kNotABitmap[] = {0};
const EmbeddedResource kEmbeddedResources[] = {{999, kNotABitmap, sizeof kNotABitmap}};
const int kEmbeddedResourceCount = 1;
}  // namespace os

namespace {

intptr_t VST_CALL host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

TEST(MissingBitmaps, NoEditorIsMadeAndTheEntryPointRefusesTheEffect) {
    CEffect effect(host, createEffectEditor);
    EXPECT_EQ(effect.getEditor(), nullptr);
    EXPECT_FALSE(effect.getAeffect()->flags & effFlagsHasEditor);
    EXPECT_EQ(createEffectInstance(host, createEffectEditor), nullptr);
}

}  // namespace
