// One plug-in loaded from its module file and opened: the host's side of the
// binary record, with the requests plughost makes wrapped into small calls.
#pragma once

#include <memory>
#include <string>

#include "host/host_state.h"
#include "host/module_library.h"
#include "platform/vst2/aeffect.h"

class PluginInstance {
public:
    // Loads the module, calls its entry point with plughost's callback, checks the
    // record and sends effOpen. Throws HostError with one line for the user.
    PluginInstance(const std::string& path, HostState& host);
    // Sends effClose, then unloads the module.
    ~PluginInstance();
    PluginInstance(const PluginInstance&) = delete;
    PluginInstance& operator=(const PluginInstance&) = delete;

    AEffect& effect() const { return *effect_; }
    HostState& host() const { return host_; }

    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                      float opt = 0.0f) const;
    // A text request (names, labels, displays): the plug-in writes into a zeroed
    // buffer far larger than the interface's announced sizes, as hosts give, and the
    // answer is cut at the buffer's end whatever the plug-in wrote.
    std::string text(int32_t opcode, int32_t index = 0) const;

    std::string parameterName(int32_t index) const { return text(effGetParamName, index); }
    float parameter(int32_t index) const;
    void setParameter(int32_t index, float value) const;

    void setSampleRateAndBlockSize(float sampleRate, int32_t blockSize) const;
    void resume() const { dispatch(effMainsChanged, 0, 1); }
    void suspend() const { dispatch(effMainsChanged, 0, 0); }

private:
    HostState& host_;
    std::unique_ptr<ModuleLibrary> library_;
    AEffect* effect_ = nullptr;
};

// Keeps a plug-in resumed (mains on) exactly as long as the object lives.
class ResumedPlugin {
public:
    explicit ResumedPlugin(const PluginInstance& plugin) : plugin_(plugin) { plugin_.resume(); }
    ~ResumedPlugin() { plugin_.suspend(); }
    ResumedPlugin(const ResumedPlugin&) = delete;
    ResumedPlugin& operator=(const ResumedPlugin&) = delete;

private:
    const PluginInstance& plugin_;
};
