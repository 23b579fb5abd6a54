// The effect as VST 2 hosts see it: identity, pins and capabilities, and the host's
// requests translated into the effect core's operations. Its editor reaches the
// parameters through the editor's parameter interface.
#pragma once

#include <cstdint>

#include "core/effect_core.h"
#include "editor/editor_parameters.h"
#include "platform/vst2/audio_effect.h"

class CEffect : public AudioEffectX, public CEditorParameters {
public:
    // Creates the effect's editor; answers null when it cannot. The entry point
    // passes the real editor's creation, tests their own.
    using EditorFactory = AEffEditor* (*)(AudioEffectX* effect);

    // Throws when the engine's block cannot be allocated. An effect whose editor
    // could not be created is complete but has no editor.
    CEffect(audioMasterCallback audioMaster, EditorFactory createEditor);
    ~CEffect() override;

    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void setParameterAutomated(int32_t index, float value) override;
    void process(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void setProgram(int32_t program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterName(int32_t index, char* text) override;
    void setSampleRate(float newSampleRate) override;
    void suspend() override;
    void resume() override;
    int32_t getProgram() override;

    int32_t processEvents(VstEvents* events) override;
    bool canParameterBeAutomated(int32_t index) override;
    bool getProgramNameIndexed(int32_t category, int32_t index, char* text) override;
    bool copyProgram(int32_t destination) override;
    bool getInputProperties(int32_t index, VstPinProperties* properties) override;
    bool getOutputProperties(int32_t index, VstPinProperties* properties) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;
    int32_t canDo(char* text) override;

    // What the editor asks of the parameters.
    int32_t parameterCount() override { return kNumParams; }
    float parameterValue(int32_t index) override { return getParameter(index); }
    float parameterDefault(int32_t index) override;
    void editParameter(int32_t index, float value) override { setParameterAutomated(index, value); }

private:
    // The editor follows every store, whatever the index; its failure is reported.
    void tellEditor(int32_t index, float value);

    CEffectCore core;
};

// The editor of a CEffect, which is also the editor's parameters; for the effect's
// construction to call.
AEffEditor* createEffectEditor(AudioEffectX* effect);

// What the library's entry point does: null when the host answers no version, the
// effect cannot be built, or it has no editor; otherwise the effect's record.
AEffect* createEffectInstance(audioMasterCallback host, CEffect::EditorFactory createEditor);
