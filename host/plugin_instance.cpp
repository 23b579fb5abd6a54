/*
 * Loads a plug-in, checks the record it returns and wraps its function pointers in methods.
 * Construction runs from the library through the entry point to the opening request, and
 * destruction sends the closing one. The host state passed in is shared with the callback, so it
 * must outlive the instance.
 */
#include "host/plugin_instance.h"

#include <filesystem>
#include <vector>

#include "host/host_error.h"

namespace {

// A buffer for text answers: well beyond the announced sizes, because plug-ins in
// the wild write more than those.
constexpr size_t kTextBufferSize = 512;

// Tries the names in order, so a library that exports both is entered through VSTPluginMain. Null
// means that neither is there.
VstPluginMainProc findEntryPoint(const ModuleLibrary& library) {
    // "main" is the classic name; newer plug-ins export "VSTPluginMain".
    for (const char* name : {"VSTPluginMain", "main"}) {
        if (void* address = library.symbol(name)) return reinterpret_cast<VstPluginMainProc>(address);
    }
    return nullptr;
}

}  // namespace

PluginInstance::PluginInstance(const std::string& path, HostState& host) : host_(host) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        throw HostError("no plug-in file '" + path + "'");
    if (std::filesystem::is_directory(path, error))
        throw HostError("'" + path + "' is a folder, not a plug-in file");

    library_ = std::make_unique<ModuleLibrary>(path);
    const VstPluginMainProc entry = findEntryPoint(*library_);
    if (entry == nullptr)
        throw HostError("'" + path + "' is not a VST 2 plug-in: it exports neither main nor VSTPluginMain");

    // Set before the entry point runs, because a plug-in may already call the host from inside it,
    // for example to ask for the sample rate.
    setActiveHostState(&host_);
    effect_ = entry(hostCallback);
    if (effect_ == nullptr)
        throw HostError("'" + path + "' refused to create its effect (its entry point returned null)");
    // Nothing is dispatched until the magic and the dispatcher pointer have been checked, since a
    // foreign record could hold anything there.
    if (effect_->magic != kEffectMagic) {
        effect_ = nullptr;
        throw HostError("'" + path + "' is not a VST 2 plug-in: its entry point returned a record without the 'VstP' magic");
    }
    if (effect_->dispatcher == nullptr) {
        effect_ = nullptr;
        throw HostError("'" + path + "' returned a record without a dispatcher");
    }
    effect_->user = &host_;
    dispatch(effOpen);
}

PluginInstance::~PluginInstance() {
    // Sent while the host state is still active, so that callbacks made during closing are
    // answered from it.
    if (effect_ != nullptr) dispatch(effClose);
    setActiveHostState(nullptr);
}

intptr_t PluginInstance::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string PluginInstance::text(int32_t opcode, int32_t index) const {
    std::vector<char> buffer(kTextBufferSize, '\0');
    dispatch(opcode, index, 0, buffer.data());
    // Ends the text even if the plug-in filled the buffer without a terminator. An unanswered
    // request leaves the zeros and gives an empty string.
    buffer.back() = '\0';
    return buffer.data();
}

float PluginInstance::parameter(int32_t index) const {
    // A record without this function reads as 0 for every index.
    return effect_->getParameter ? effect_->getParameter(effect_, index) : 0.0f;
}

void PluginInstance::setParameter(int32_t index, float value) const {
    if (effect_->setParameter) effect_->setParameter(effect_, index, value);
}

void PluginInstance::setSampleRateAndBlockSize(float sampleRate, int32_t blockSize) const {
    // The shared state changes before the plug-in is told, so a plug-in that asks back during
    // either request gets the new values.
    host_.sampleRate = sampleRate;
    host_.blockSize = blockSize;
    dispatch(effSetSampleRate, 0, 0, nullptr, sampleRate);
    dispatch(effSetBlockSize, 0, blockSize);
}
