/*
 * Runs the gallery as a stereo plug-in that passes its audio through and keeps one atomic value
 * per parameter. The host and the editor both read and write those values through setParameter and
 * getParameter, and a stored value is then passed on to the editor. An index outside the table
 * reads as zero and stores nothing. createGalleryInstance joins effect and editor, and gives the
 * host either both or null.
 */
#include "gallery/gallery_effect.h"

#include <cstdio>

#include "gallery/gallery_editor.h"
#include "platform/vst2/vst_strings.h"

namespace {

constexpr int32_t kChannels = 2;
constexpr uint32_t kUniqueId = 0x77667847u;  // 'wfxG'

}  // namespace

CGalleryEffect::CGalleryEffect(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, 1, kGalleryParamCount) {
    setNumInputs(kChannels);
    setNumOutputs(kChannels);
    canProcessReplacing();
    setUniqueID(int32_t(kUniqueId));
    for (int32_t i = 0; i < kGalleryParamCount; ++i) {
        // Relaxed order is enough, since each value stands alone and no other data is published
        // through it.
        values[i].store(GalleryParameterTable[i].defaultValue, std::memory_order_relaxed);
    }
}

void CGalleryEffect::setParameter(int32_t index, float value) {
    if (isParameter(index)) {
        values[index].store(value, std::memory_order_relaxed);
    }
    // Told after the store, so an editor that reads the parameter back gets the new value. The
    // pointer is null until createGalleryInstance sets it.
    if (editor) {
        editor->setParameter(index, value);
    }
}

float CGalleryEffect::getParameter(int32_t index) {
    return isParameter(index) ? values[index].load(std::memory_order_relaxed) : 0.0f;
}

float CGalleryEffect::parameterDefault(int32_t index) {
    return isParameter(index) ? GalleryParameterTable[index].defaultValue : 0.0f;
}

// The gallery only shows controls: its audio passes through as it came.
void CGalleryEffect::process(float** inputs, float** outputs, int32_t sampleFrames) {
    for (int32_t c = 0; c < kChannels; ++c) {
        for (int32_t i = 0; i < sampleFrames; ++i) outputs[c][i] += inputs[c][i];
    }
}

void CGalleryEffect::processReplacing(float** inputs, float** outputs, int32_t sampleFrames) {
    for (int32_t c = 0; c < kChannels; ++c) {
        for (int32_t i = 0; i < sampleFrames; ++i) outputs[c][i] = inputs[c][i];
    }
}

void CGalleryEffect::getParameterName(int32_t index, char* text) {
    if (isParameter(index)) {
        vst2::copyText(text, GalleryParameterTable[index].name, vst2::kParamTextCapacity);
    }
}

void CGalleryEffect::getParameterDisplay(int32_t index, char* text) {
    if (!isParameter(index)) {
        return;
    }
    char printed[64];
    // Three decimals, so 0.5 prints as 0.500.
    std::snprintf(printed, sizeof printed, "%.3f", double(getParameter(index)));
    vst2::copyText(text, printed, vst2::kParamTextCapacity);
}

void CGalleryEffect::getParameterLabel(int32_t index, char* label) {
    if (isParameter(index)) {
        vst2::copyText(label, "", vst2::kParamTextCapacity);
    }
}

// One program, which the host cannot rename: the gallery keeps no names.
void CGalleryEffect::getProgramName(char* name) {
    vst2::copyText(name, "Gallery", vst2::kProgramNameCapacity);
}

bool CGalleryEffect::getEffectName(char* name) {
    vst2::copyText(name, "Control Gallery", kVstMaxEffectNameLen);
    return true;
}

bool CGalleryEffect::getVendorString(char* text) {
    vst2::copyText(text, "warpfx", kVstMaxVendorStrLen);
    return true;
}

bool CGalleryEffect::getProductString(char* text) {
    vst2::copyText(text, "warpfx control gallery", kVstMaxProductStrLen);
    return true;
}

int32_t CGalleryEffect::getVendorVersion() { return 1; }

AEffect* createGalleryInstance(audioMasterCallback host) {
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    CGalleryEffect* effect = nullptr;
    try {
        effect = new CGalleryEffect(host);
        // The pointer is already assigned here, so if making the editor throws, the handler
        // deletes the effect. If the effect's own constructor throws, the pointer is still null
        // and the delete does nothing.
        effect->setEditor(createGalleryEditor(effect));
    } catch (...) {
        delete effect;
        return nullptr;
    }
    // Missing bitmaps give a null editor without an exception, so the handler above does not cover
    // them.
    if (effect->getEditor() == nullptr) {
        delete effect;
        return nullptr;
    }
    return effect->getAeffect();
}
