/*
 * Builds the plug-in object and answers the host's fixed questions about it: pins, names, version
 * and capabilities. Creation has one order: ask the host for its version, construct the effect,
 * which creates its editor last, then hand out the record inside it; a failure at any step gives
 * the host null. Resuming asks the host for events, which are then accepted and ignored.
 */
#include "plugin/effect.h"

#include <cstdio>
#include <new>

#include "platform/vst2/vst_strings.h"

namespace {

constexpr int32_t kNumPins = 2;
constexpr uint32_t kUniqueId = 0xB96B767Au;

// Pins count from 0 and their labels from 1, so input 1 reads "My 2 In". Each format must take
// exactly one int. An index other than 0 or 1 leaves properties untouched.
bool describePin(int32_t index, const char* format, VstPinProperties* properties)
{
    if (index < 0 || index >= kNumPins) {
        return false;
    }
    std::snprintf(properties->label, sizeof properties->label, format, index + 1);
    properties->flags = kVstPinIsActive | kVstPinIsStereo;
    return true;
}

}  // namespace

CEffect::CEffect(audioMasterCallback audioMaster, EditorFactory createEditor)
    : AudioEffectX(audioMaster, kNumPrograms, kNumParams)
{
    setNumInputs(2);
    setNumOutputs(2);
    canMono();
    canProcessReplacing();
    setUniqueID(static_cast<int32_t>(kUniqueId));

    // Last, so that the core's own stores of program 0 and the defaults do not reach
    // the editor.
    setEditor(createEditor != nullptr ? createEditor(this) : nullptr);
}

CEffect::~CEffect() = default;

void CEffect::suspend() {}

void CEffect::resume()
{
    wantEvents(1);
}

int32_t CEffect::processEvents(VstEvents*)
{
    return 1;
}

bool CEffect::getInputProperties(int32_t index, VstPinProperties* properties)
{
    return describePin(index, "My %1d In", properties);
}

bool CEffect::getOutputProperties(int32_t index, VstPinProperties* properties)
{
    return describePin(index, "Vstx %1d", properties);
}

bool CEffect::getEffectName(char* name)
{
    vst2::copyText(name, "Effect", kVstMaxEffectNameLen);
    return true;
}

bool CEffect::getVendorString(char* text)
{
    vst2::copyText(text, "Vendor String", kVstMaxVendorStrLen);
    return true;
}

bool CEffect::getProductString(char* text)
{
    vst2::copyText(text, "Effect Demo", kVstMaxProductStrLen);
    return true;
}

int32_t CEffect::getVendorVersion()
{
    return 1;
}

// The effect claims no capability, not even those it has: hosts then fall back to
// their plain defaults, which is all it needs.
int32_t CEffect::canDo(char*)
{
    return -1;
}

AEffect* createEffectInstance(audioMasterCallback host, CEffect::EditorFactory createEditor)
{
    if (host == nullptr || host(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) {
        return nullptr;
    }
    CEffect* effect = nullptr;
    // No exception may leave here, because the host calls in through a C entry point.
    try {
        effect = new CEffect(host, createEditor);
    } catch (...) {
        return nullptr;
    }
    if (effect->getEditor() == nullptr) {
        delete effect;
        return nullptr;
    }
    // The record is a member of the effect, so the effect has to live as long as the host uses
    // this pointer.
    return effect->getAeffect();
}
