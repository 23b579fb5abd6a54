/*
 * Connects the C record a VST 2 host works with to C++ objects. The AudioEffect constructor puts
 * the static entry points and its own address into cEffect; a host call then goes through the
 * record to effectOf and on to the object's method. AudioEffectX's dispatcher handles its own
 * opcodes and passes the rest to AudioEffect's, and many methods here are defaults that do nothing
 * or decline. Calls the other way go through callHost. The effect owns its editor and keeps the
 * record's editor flag in step with it.
 */
#include "platform/vst2/audio_effect.h"

#include <cmath>
#include <cstdio>

#include "platform/vst2/vst_strings.h"

namespace {

// The record's entry points: the host calls these with the record, and each hands
// the call to the object behind it.
AudioEffect* effectOf(AEffect* record)
{
    // object was stored as an AudioEffect*, and the cast from void* must name that same type.
    // Neither the record nor object may be null.
    return static_cast<AudioEffect*>(record->object);
}

intptr_t VST_CALL dispatchToEffect(AEffect* record, int32_t opcode, int32_t index,
                                   intptr_t value, void* ptr, float opt)
{
    return effectOf(record)->dispatcher(opcode, index, value, ptr, opt);
}

void VST_CALL processToEffect(AEffect* record, float** inputs, float** outputs,
                              int32_t sampleFrames)
{
    effectOf(record)->process(inputs, outputs, sampleFrames);
}

void VST_CALL processReplacingToEffect(AEffect* record, float** inputs, float** outputs,
                                       int32_t sampleFrames)
{
    effectOf(record)->processReplacing(inputs, outputs, sampleFrames);
}

void VST_CALL setParameterToEffect(AEffect* record, int32_t index, float value)
{
    effectOf(record)->setParameter(index, value);
}

float VST_CALL getParameterToEffect(AEffect* record, int32_t index)
{
    return effectOf(record)->getParameter(index);
}

char* textOf(void* ptr)
{
    return static_cast<char*>(ptr);
}

// The modifier bits of a key request travel in the float argument; anything that is
// not a byte value carries no modifiers.
uint8_t keyModifiersOf(float opt)
{
    // 4.0 gives 4; -1.0 and 256.0 give 0. NaN fails the comparisons and gives 0 as well;
    // converting such values directly would be undefined.
    return opt >= 0.0f && opt < 256.0f ? static_cast<uint8_t>(opt) : 0;
}

}  // namespace

// ---------------------------------------------------------------------------------
// AEffEditor

AEffEditor::AEffEditor(AudioEffect* effect) : effect(effect) {}

// An editor destroyed on its own unregisters first, so the effect neither calls it nor deletes it
// again.
AEffEditor::~AEffEditor()
{
    if (effect != nullptr && effect->getEditor() == this) {
        effect->setEditor(nullptr);
    }
}

// Hands out the address of the editor's own rect: it is valid while the editor lives, and the host
// must not free it.
bool AEffEditor::getRect(ERect** rectOut)
{
    if (rectOut == nullptr) {
        return false;
    }
    *rectOut = &rect;
    return true;
}

bool AEffEditor::open(void* parentWindow)
{
    systemWindow = parentWindow;
    return systemWindow != nullptr;
}

void AEffEditor::close()
{
    systemWindow = nullptr;
}

void AEffEditor::idle() {}

int32_t AEffEditor::onKeyDown(VstKeyCode&)
{
    return 0;
}

int32_t AEffEditor::onKeyUp(VstKeyCode&)
{
    return 0;
}

bool AEffEditor::setKnobMode(int32_t)
{
    return false;
}

bool AEffEditor::onWheel(float)
{
    return false;
}

void AEffEditor::setParameter(int32_t, float) {}

// ---------------------------------------------------------------------------------
// AudioEffect

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams)
{
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchToEffect;
    cEffect.process = processToEffect;
    cEffect.setParameter = setParameterToEffect;
    cEffect.getParameter = getParameterToEffect;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    // The record starts with no channels and no flags; setNumInputs, setNumOutputs, canMono,
    // canProcessReplacing and setEditor fill these in.
    cEffect.numInputs = 0;
    cEffect.numOutputs = 0;
    cEffect.flags = 0;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.uniqueID = 0;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingToEffect;
    cEffect.processDoubleReplacing = nullptr;
}

// The effect owns its editor. The derived parts of the effect are already destroyed here, so an
// editor's destructor must not use them.
AudioEffect::~AudioEffect()
{
    // Detach first so that the editor's destructor finds nothing to unregister.
    AEffEditor* owned = editor;
    editor = nullptr;
    delete owned;
}

void AudioEffect::setParameter(int32_t, float) {}

float AudioEffect::getParameter(int32_t)
{
    return 0.0f;
}

// Applies the value before telling the host, so a host that reads the parameter back during the
// callback gets the new one.
void AudioEffect::setParameterAutomated(int32_t index, float value)
{
    setParameter(index, value);
    if (audioMaster != nullptr) {
        callHost(audioMasterAutomate, index, 0, nullptr, value);
    }
}

void AudioEffect::process(float**, float**, int32_t) {}

void AudioEffect::processReplacing(float**, float**, int32_t) {}

void AudioEffect::setProgram(int32_t program)
{
    if (program >= 0 && program < numPrograms) {
        curProgram = program;
    }
}

void AudioEffect::setProgramName(char*) {}

void AudioEffect::getProgramName(char* name)
{
    vst2::copyText(name, "", vst2::kProgramNameCapacity);
}

void AudioEffect::getParameterLabel(int32_t, char*) {}

void AudioEffect::getParameterDisplay(int32_t, char*) {}

void AudioEffect::getParameterName(int32_t, char*) {}

void AudioEffect::setSampleRate(float newSampleRate)
{
    sampleRate = newSampleRate;
}

void AudioEffect::suspend() {}

void AudioEffect::resume() {}

int32_t AudioEffect::getProgram()
{
    return curProgram;
}

void AudioEffect::setBlockSize(int32_t newBlockSize)
{
    blockSize = newBlockSize;
}

intptr_t AudioEffect::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                 float opt)
{
    switch (opcode) {
    case effOpen:
        return 0;
    case effClose:
        // The object must be on the heap. cEffect is part of it, so the host's record pointer is
        // dead after this, and nothing may touch a member before the return.
        delete this;
        return 1;

    case effSetProgram:
        // Checked at full width before the cast: on a 64-bit system 4294967296 would otherwise
        // become program 0.
        if (value >= 0 && value < numPrograms) {
            setProgram(static_cast<int32_t>(value));
        }
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        if (ptr != nullptr) {
            setProgramName(textOf(ptr));
        }
        return 0;
    case effGetProgramName:
        if (ptr != nullptr) {
            getProgramName(textOf(ptr));
        }
        return 0;

    case effGetParamLabel:
        // index goes on unchecked, here and in the next two requests, so an override must cope
        // with one outside numParams; the buffer's size is not known here either.
        if (ptr != nullptr) {
            getParameterLabel(index, textOf(ptr));
        }
        return 0;
    case effGetParamDisplay:
        if (ptr != nullptr) {
            getParameterDisplay(index, textOf(ptr));
        }
        return 0;
    case effGetParamName:
        if (ptr != nullptr) {
            getParameterName(index, textOf(ptr));
        }
        return 0;

    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<int32_t>(value));
        return 0;
    case effMainsChanged:
        if (value != 0) {
            resume();
        } else {
            suspend();
        }
        return 0;

    case effEditGetRect:
        if (editor == nullptr || ptr == nullptr) {
            return 0;
        }
        return editor->getRect(static_cast<ERect**>(ptr)) ? 1 : 0;
    case effEditOpen:
        if (editor == nullptr) {
            return 0;
        }
        editorOpen = editor->open(ptr);
        return editorOpen ? 1 : 0;
    case effEditClose:
        if (editor != nullptr) {
            editorOpen = false;
            // Called even when open() failed or never ran, so an editor's close() must tolerate
            // that.
            editor->close();
        }
        return 0;
    case effEditIdle:
        // Idle requests before a successful open or after a close do not reach the editor.
        if (editor != nullptr && editorOpen) {
            editor->idle();
        }
        return 0;

    // No chunks: hosts save programs as parameter values and names.
    case effGetChunk:
    case effSetChunk:
    default:
        return 0;
    }
}

void AudioEffect::setNumInputs(int32_t inputs)
{
    cEffect.numInputs = inputs;
}

void AudioEffect::setNumOutputs(int32_t outputs)
{
    cEffect.numOutputs = outputs;
}

void AudioEffect::canMono(bool state)
{
    if (state) {
        cEffect.flags |= effFlagsCanMono;
    } else {
        // Clears one bit and keeps the others: flags 0x18 become 0x10.
        cEffect.flags &= ~effFlagsCanMono;
    }
}

void AudioEffect::canProcessReplacing(bool state)
{
    if (state) {
        cEffect.flags |= effFlagsCanReplacing;
    } else {
        cEffect.flags &= ~effFlagsCanReplacing;
    }
}

void AudioEffect::setUniqueID(int32_t id)
{
    cEffect.uniqueID = id;
}

// Does not delete the editor it replaces: ~AEffEditor itself calls this with null, and a delete
// here would then hit an object already being destroyed.
void AudioEffect::setEditor(AEffEditor* newEditor)
{
    // Setting the same editor again keeps its open state; a different one, or null, starts closed.
    if (newEditor != editor) {
        editorOpen = false;
    }
    editor = newEditor;
    if (editor != nullptr) {
        cEffect.flags |= effFlagsHasEditor;
    } else {
        cEffect.flags &= ~effFlagsHasEditor;
    }
}

// Passes the record's address so that the host can tell which plug-in is calling. Without a
// callback the answer is 0, so getMasterVersion gives 0 and beginEdit gives false.
intptr_t AudioEffect::callHost(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    if (audioMaster == nullptr) {
        return 0;
    }
    return audioMaster(&cEffect, opcode, index, value, ptr, opt);
}

intptr_t AudioEffect::getMasterVersion()
{
    return callHost(audioMasterVersion);
}

void AudioEffect::masterIdle()
{
    callHost(audioMasterIdle);
}

bool AudioEffect::beginEdit(int32_t index)
{
    return callHost(audioMasterBeginEdit, index) != 0;
}

bool AudioEffect::endEdit(int32_t index)
{
    return callHost(audioMasterEndEdit, index) != 0;
}

// Writes a linear gain as decibels: 1.0 gives 0.00 and 0.5 gives -6.02. Zero and below have no
// logarithm to print and become -oo. maxLen counts the terminator, so a maxLen of 5 cuts -6.02 to
// -6.0.
void AudioEffect::dB2string(float value, char* text, int32_t maxLen)
{
    if (text == nullptr || maxLen <= 0) {
        return;
    }
    if (value <= 0.0f) {
        vst2::copyText(text, "-oo", static_cast<size_t>(maxLen));
        return;
    }
    std::snprintf(text, static_cast<size_t>(maxLen), "%.2f", 20.0 * std::log10(value));
}

// ---------------------------------------------------------------------------------
// AudioEffectX

AudioEffectX::AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams)
    : AudioEffect(audioMaster, numPrograms, numParams)
{
}

int32_t AudioEffectX::processEvents(VstEvents*)
{
    return 0;
}

bool AudioEffectX::canParameterBeAutomated(int32_t)
{
    return false;
}

bool AudioEffectX::getProgramNameIndexed(int32_t, int32_t, char*)
{
    return false;
}

bool AudioEffectX::copyProgram(int32_t)
{
    return false;
}

bool AudioEffectX::getInputProperties(int32_t, VstPinProperties*)
{
    return false;
}

bool AudioEffectX::getOutputProperties(int32_t, VstPinProperties*)
{
    return false;
}

bool AudioEffectX::getEffectName(char*)
{
    return false;
}

bool AudioEffectX::getVendorString(char*)
{
    return false;
}

bool AudioEffectX::getProductString(char*)
{
    return false;
}

int32_t AudioEffectX::getVendorVersion()
{
    return 0;
}

int32_t AudioEffectX::canDo(char*)
{
    return 0;
}

int32_t AudioEffectX::getPlugCategory()
{
    return 0;
}

int32_t AudioEffectX::getGetTailSize()
{
    return 0;
}

int32_t AudioEffectX::getVstVersion()
{
    return 2200;
}

int32_t AudioEffectX::getNumCategories()
{
    return 1;
}

// Opcodes handled here never reach the base class; the rest go on to it, and an opcode unknown to
// both gives 0.
intptr_t AudioEffectX::dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                  float opt)
{
    switch (opcode) {
    case effProcessEvents:
        return ptr != nullptr ? processEvents(static_cast<VstEvents*>(ptr)) : 0;
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effString2Parameter:
        return 0;
    case effGetNumProgramCategories:
        return getNumCategories();
    case effGetProgramNameIndexed:
        if (ptr == nullptr) {
            return 0;
        }
        // The arguments swap places: value is passed first and index second.
        return getProgramNameIndexed(static_cast<int32_t>(value), index, textOf(ptr)) ? 1 : 0;
    case effCopyProgram:
        return copyProgram(index) ? 1 : 0;
    case effGetInputProperties:
        if (ptr == nullptr) {
            return 0;
        }
        return getInputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetOutputProperties:
        if (ptr == nullptr) {
            return 0;
        }
        return getOutputProperties(index, static_cast<VstPinProperties*>(ptr)) ? 1 : 0;
    case effGetPlugCategory:
        return getPlugCategory();
    case effSetBlockSizeAndSampleRate:
        blockSize = static_cast<int32_t>(value);
        sampleRate = opt;
        return 0;
    case effGetEffectName:
        // The getter's true becomes the 1 that tells the host the text was written; a null buffer
        // gives 0 without a call.
        return ptr != nullptr && getEffectName(textOf(ptr)) ? 1 : 0;
    case effGetVendorString:
        return ptr != nullptr && getVendorString(textOf(ptr)) ? 1 : 0;
    case effGetProductString:
        return ptr != nullptr && getProductString(textOf(ptr)) ? 1 : 0;
    case effGetVendorVersion:
        return getVendorVersion();
    case effCanDo:
        return ptr != nullptr ? canDo(textOf(ptr)) : 0;
    case effGetTailSize:
        return getGetTailSize();
    case effGetVstVersion:
        return getVstVersion();

    case effEditKeyDown:
    case effEditKeyUp: {
        if (editor == nullptr) {
            return 0;
        }
        // index carries the character, value the virtual key and opt the modifiers: 0, 11 and 0.0
        // make a plain left arrow. key is a local copy, so changes the editor makes to it do not
        // reach the host.
        VstKeyCode key{index, static_cast<uint8_t>(value), keyModifiersOf(opt)};
        return opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
    }
    case effSetEditKnobMode:
        return editor != nullptr && editor->setKnobMode(static_cast<int32_t>(value)) ? 1 : 0;

    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

// The filter travels in value, index is 0, and the host's answer is dropped.
void AudioEffectX::wantEvents(int32_t filter)
{
    callHost(audioMasterWantMidi, 0, filter);
}
