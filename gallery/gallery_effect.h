// The gallery plug-in: stereo audio passed through unchanged, and one parameter per
// value that the control gallery's editor shows, so a host can automate every
// control kind the library offers.
#pragma once

#include <atomic>

#include "editor/editor_parameters.h"
#include "gallery/gallery_parameters.h"
#include "platform/vst2/audio_effect.h"

// Its own editor's parameters, as the plug-in's effect is for the plug-in's editor.
class CGalleryEffect : public AudioEffectX, public CEditorParameters {
public:
    // Every parameter at its default; the editor is set by whoever creates the effect.
    explicit CGalleryEffect(audioMasterCallback audioMaster);

    void setParameter(int32_t index, float value) override;
    float getParameter(int32_t index) override;
    void process(float** inputs, float** outputs, int32_t sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, int32_t sampleFrames) override;
    void getParameterName(int32_t index, char* text) override;
    void getParameterDisplay(int32_t index, char* text) override;
    void getParameterLabel(int32_t index, char* label) override;
    void getProgramName(char* name) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    int32_t getVendorVersion() override;

    int32_t parameterCount() override { return kGalleryParamCount; }
    float parameterValue(int32_t index) override { return getParameter(index); }
    float parameterDefault(int32_t index) override;
    void editParameter(int32_t index, float value) override { setParameterAutomated(index, value); }

private:
    static bool isParameter(int32_t index) { return index >= 0 && index < kGalleryParamCount; }

    // Stored by the host's threads and the editor's, read by all of them.
    std::atomic<float> values[kGalleryParamCount] = {};
};

// What the gallery module's entry point does: null when the host answers no version
// or the editor's bitmaps are missing; otherwise the effect's record.
AEffect* createGalleryInstance(audioMasterCallback host);
