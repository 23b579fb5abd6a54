/*
 * Supplies the editor factories that tests pass when creating an effect. Recording editors share
 * one script, so a test can make them fail, or read what they received, without holding the editor
 * itself.
 */
#include "tests/plugin/test_editors.h"

#include <stdexcept>

namespace {

TestEditorScript script;

class RecordingEditor : public AEffEditor {
public:
    using AEffEditor::AEffEditor;

    void setParameter(int32_t index, float value) override
    {
        // Throws before recording, so a failed store leaves no entry in received.
        if (script.throwOnSetParameter) {
            throw std::runtime_error("editor failed");
        }
        script.received.emplace_back(index, value);
    }
};

}  // namespace

TestEditorScript& testEditorScript()
{
    return script;
}

void resetTestEditorScript()
{
    // Also switches throwing off again.
    script = TestEditorScript{};
}

AEffEditor* createRecordingEditor(AudioEffectX* effect)
{
    return new RecordingEditor(effect);
}

AEffEditor* createQuietEditor(AudioEffectX* effect)
{
    return new AEffEditor(effect);
}

AEffEditor* createNoEditor(AudioEffectX*)
{
    return nullptr;
}
