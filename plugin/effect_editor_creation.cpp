#include "editor/create_effect_editor.h"
#include "plugin/effect.h"

// Only a CEffect's constructor calls its factory, with itself.
AEffEditor* createEffectEditor(AudioEffectX* effect)
{
    return createEffectEditorFor(effect, *static_cast<CEffect*>(effect));
}
