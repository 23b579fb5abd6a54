// The effect the host talks to: identity, pins and capabilities, the five parameters
// and 64 programs, and the audio path into the warp engine.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "engine/warp_engine.h"
#include "platform/vst2/audio_effect.h"
#include "plugin/effect_program.h"

class CEffect : public AudioEffectX {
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

private:
    struct EngineBlockRelease {
        void operator()(WarpEngine* block) const;
    };

    static bool isParameter(int32_t index) { return index >= 0 && index < kNumParams; }
    static bool isProgram(int32_t number) { return number >= 0 && number < kNumPrograms; }

    void allocateEngine();
    // The set-up over a copy of the live values; the engine clamps the copy.
    void setUpEngine();
    // At the start of a block: one set-up for however many stores came before it.
    void setUpEngineIfChanged();

    // The hand-over to the audio thread: writers store a value, then raise the flag
    // with release; the audio thread takes the flag with acquire, then reads the values.
    std::atomic<bool> paramsChanged{false};
    CEffectProgram programs[kNumPrograms];
    std::atomic<float> liveValues[kNumParams] = {};
    std::unique_ptr<WarpEngine, EngineBlockRelease> engineState;
    int32_t engineStateSize = 0;
};

// What the library's entry point does: null when the host answers no version, the
// effect cannot be built, or it has no editor; otherwise the effect's record.
AEffect* createEffectInstance(audioMasterCallback host, CEffect::EditorFactory createEditor);
