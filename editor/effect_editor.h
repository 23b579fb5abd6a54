// The plug-in's editor: its own layout table over the effect's five parameters.
#pragma once

#include "editor/control_layout.h"
#include "editor/layout_editor.h"

extern const EditorLayout kPluginLayout;

class CEffectEditor : public CLayoutEditor {
public:
    // Tests and tools put in layouts of their own.
    CEffectEditor(AudioEffect* effect, CEditorParameters& parameters,
                  const EditorLayout& layout = kPluginLayout)
        : CLayoutEditor(effect, parameters, layout) {}
};
