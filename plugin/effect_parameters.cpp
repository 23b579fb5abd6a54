// Parameters and programs: every store goes into the live values and the current
// program, raises the flag for the audio thread and reaches the editor.
#include <cstdio>
#include <cstring>

#include "platform/vst2/vst_strings.h"
#include "plugin/effect.h"
#include "plugin/error_report.h"

void CEffect::setParameter(int32_t index, float value)
{
    int stage = 0;
    runReported(
        [&] {
            if (isParameter(index)) {
                liveValues[index].store(value, std::memory_order_relaxed);
                // The program that is current now, which may have just changed: the
                // value lands in a program that was current while it was stored.
                programs[curProgram.load(std::memory_order_relaxed)].values[index].store(
                    value, std::memory_order_relaxed);
            }
            paramsChanged.store(true, std::memory_order_release);
            stage = 4;
            if (editor != nullptr) {
                editor->setParameter(index, value);
            }
        },
        [&](const std::exception*) { showSetParameterFailure(stage, index, value); });
}

void CEffect::setParameterAutomated(int32_t index, float value)
{
    runReported(
        [&] {
            setParameter(index, value);
            if (audioMaster != nullptr) {
                callHost(audioMasterAutomate, index, 0, nullptr, value);
            }
        },
        [&](const std::exception*) {
            showError("CEffect::setParameterAutomated function!\nPlugin Host has a problem!\n"
                      "ID: %d\nValue: %2.5f\n",
                      static_cast<int>(index), static_cast<double>(value));
        });
}

float CEffect::getParameter(int32_t index)
{
    return isParameter(index) ? liveValues[index].load(std::memory_order_relaxed) : 0.0f;
}

void CEffect::getParameterName(int32_t index, char* text)
{
    if (isParameter(index)) {
        vst2::copyText(text, ParameterTable[index].name, vst2::kHostParamTextCapacity);
    }
}

void CEffect::getParameterLabel(int32_t index, char* label)
{
    if (isParameter(index)) {
        vst2::copyText(label, ParameterTable[index].name, vst2::kHostParamTextCapacity);
    }
}

void CEffect::getParameterDisplay(int32_t index, char* text)
{
    if (!isParameter(index)) {
        return;
    }
    const float value = liveValues[index].load(std::memory_order_relaxed);
    switch (ParameterTable[index].displayKind) {
    case 0: {
        // Values are stored unclamped, so a host's large value must still fit.
        char printed[64];
        std::snprintf(printed, sizeof printed, "%2.5f", static_cast<double>(value));
        vst2::copyText(text, printed, vst2::kHostParamTextCapacity);
        break;
    }
    case 1:
        dB2string(value, text, static_cast<int32_t>(vst2::kHostParamTextCapacity));
        break;
    default:
        break;
    }
}

bool CEffect::canParameterBeAutomated(int32_t index)
{
    return isParameter(index) && ParameterTable[index].automatable;
}

void CEffect::setProgram(int32_t program)
{
    if (!isProgram(program)) {
        return;
    }
    curProgram.store(program, std::memory_order_relaxed);
    for (int32_t i = 0; i < kNumParams; ++i) {
        setParameter(i, programs[program].values[i].load(std::memory_order_relaxed));
    }
}

// Longer names are cut to what the record holds.
void CEffect::setProgramName(char* name)
{
    vst2::copyText(programs[curProgram].name, name, kProgramNameSize);
}

void CEffect::getProgramName(char* name)
{
    vst2::copyText(name, programs[curProgram].name, vst2::kHostProgramNameCapacity);
}

bool CEffect::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    if (!isProgram(index)) {
        return false;
    }
    vst2::copyText(text, programs[index].name, vst2::kHostProgramNameCapacity);
    return true;
}

bool CEffect::copyProgram(int32_t destination)
{
    if (!isProgram(destination)) {
        return false;
    }
    const CEffectProgram& current = programs[curProgram.load(std::memory_order_relaxed)];
    CEffectProgram& copy = programs[destination];
    if (&copy == &current) {
        return true;
    }
    std::memcpy(copy.name, current.name, sizeof copy.name);
    for (int32_t i = 0; i < kNumParams; ++i) {
        copy.values[i].store(current.values[i].load(std::memory_order_relaxed),
                             std::memory_order_relaxed);
    }
    return true;
}
