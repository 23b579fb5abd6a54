// Our host-interface base classes: AudioEffect owns the AEffect record, turns the
// host's requests into virtual operations and wraps calls to the host's callback.
// AEffEditor is the base of anything the host may open as the plug-in's editor.
#pragma once

#include <atomic>

#include "platform/vst2/aeffect.h"

class AudioEffect;

class AEffEditor {
public:
    explicit AEffEditor(AudioEffect* effect);
    // An editor destroyed while its effect still holds it unregisters itself, so the
    // effect never keeps a dangling editor.
    virtual ~AEffEditor();

    // The rectangle the host sizes its window to.
    virtual bool getRect(ERect** rect);
    // Base: remembers the host's parent window. Returns true when the editor is open.
    virtual bool open(void* parentWindow);
    // Base: forgets the parent window.
    virtual void close();
    virtual void idle();
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);
    virtual bool setKnobMode(int32_t mode);
    virtual bool onWheel(float distance);
    // The effect stored a parameter; an editor that shows parameters follows it.
    virtual void setParameter(int32_t index, float value);

    AudioEffect* getEffect() const { return effect; }
    void* getParentWindow() const { return systemWindow; }

protected:
    AudioEffect* effect;
    void* systemWindow = nullptr;
    ERect rect{};
};

// The core of the interface: the record, parameters, programs, audio and the editor.
class AudioEffect {
public:
    AudioEffect(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);
    virtual ~AudioEffect();

    // Operations a plug-in replaces, in the order this base declares them.
    virtual void setParameter(int32_t index, float value);
    virtual float getParameter(int32_t index);
    virtual void setParameterAutomated(int32_t index, float value);
    // Base: leaves the outputs alone. A plug-in without its own audio path produces nothing.
    virtual void process(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void processReplacing(float** inputs, float** outputs, int32_t sampleFrames);
    virtual void setProgram(int32_t program);
    virtual void setProgramName(char* name);
    virtual void getProgramName(char* name);
    virtual void getParameterLabel(int32_t index, char* label);
    virtual void getParameterDisplay(int32_t index, char* text);
    virtual void getParameterName(int32_t index, char* text);
    virtual void setSampleRate(float newSampleRate);
    virtual void suspend();
    virtual void resume();

    virtual int32_t getProgram();
    virtual void setBlockSize(int32_t newBlockSize);

    // Turns one host request into the operations above.
    virtual intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    // Set-up during construction.
    void setNumInputs(int32_t inputs);
    void setNumOutputs(int32_t outputs);
    void canMono(bool state = true);
    void canProcessReplacing(bool state = true);
    void setUniqueID(int32_t id);
    // Hands over the editor, which the effect then owns; sets or clears the
    // has-editor flag. Handing over the editor already held changes nothing; a
    // different one replaces it without destroying it (an editor that registers
    // itself while it is being built is handed over twice).
    void setEditor(AEffEditor* newEditor);

    // Calls to the host. Each answers 0 when there is no host callback.
    intptr_t getMasterVersion();
    void masterIdle();
    // Automation gestures: a user edit of the parameter begins or ends.
    bool beginEdit(int32_t index);
    bool endEdit(int32_t index);

    AEffect* getAeffect() { return &cEffect; }
    AEffEditor* getEditor() const { return editor; }
    audioMasterCallback getAudioMaster() const { return audioMaster; }
    float getSampleRate() const { return sampleRate; }
    int32_t getBlockSize() const { return blockSize; }
    int32_t getNumPrograms() const { return numPrograms; }
    int32_t getNumParams() const { return numParams; }

    // The decibel text of a linear gain: "-oo" for 0 and below.
    static void dB2string(float value, char* text, int32_t maxLen);

protected:
    intptr_t callHost(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f);

    audioMasterCallback audioMaster;
    AEffEditor* editor = nullptr;
    float sampleRate = 44100.0f;
    int32_t blockSize = 1024;
    int32_t numPrograms;
    int32_t numParams;
    // Atomic: automation on another thread stores into the current program while the
    // user's thread switches programs.
    std::atomic<int32_t> curProgram{0};
    // Set while the host has the editor open: hosts also send idle with it closed.
    bool editorOpen = false;
    AEffect cEffect{};
};

// The extended interface: events, automation, pins, identity texts and capabilities.
class AudioEffectX : public AudioEffect {
public:
    AudioEffectX(audioMasterCallback audioMaster, int32_t numPrograms, int32_t numParams);

    // Operations a plug-in replaces, in the order this base declares them.
    virtual int32_t processEvents(VstEvents* events);
    virtual bool canParameterBeAutomated(int32_t index);
    virtual bool getProgramNameIndexed(int32_t category, int32_t index, char* text);
    virtual bool copyProgram(int32_t destination);
    virtual bool getInputProperties(int32_t index, VstPinProperties* properties);
    virtual bool getOutputProperties(int32_t index, VstPinProperties* properties);
    virtual bool getEffectName(char* name);
    virtual bool getVendorString(char* text);
    virtual bool getProductString(char* text);
    virtual int32_t getVendorVersion();
    virtual int32_t canDo(char* text);

    // Answers kept from this base: category 0, tail 0, interface version 2200,
    // one program category.
    virtual int32_t getPlugCategory();
    virtual int32_t getGetTailSize();
    virtual int32_t getVstVersion();
    virtual int32_t getNumCategories();

    intptr_t dispatcher(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) override;

    // Calls to the host.
    void wantEvents(int32_t filter = 1);
};
