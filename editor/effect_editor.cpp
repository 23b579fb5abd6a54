#include "editor/effect_editor.h"

#include "editor/create_effect_editor.h"

const EditorLayout kPluginLayout = {ControlLayoutTable, kControlCount, FactoryTable,
                                    kFactoryRowCount};

AEffEditor* createEffectEditorFor(AudioEffect* effect, CEditorParameters& parameters) {
    auto* editor = new CEffectEditor(effect, parameters);
    if (!editor->bitmapsLoaded()) {
        // The editor unregisters itself from the effect as it goes.
        delete editor;
        return nullptr;
    }
    return editor;
}
