// Parameters and programs: every store goes to the core and reaches the editor; the
// texts are cut to the sizes the interface announces.
#include "platform/os/error_report.h"
#include "platform/vst2/vst_strings.h"
#include "plugin/effect.h"

void CEffect::setParameter(int32_t index, float value)
{
    // Records how far the call got, so that the report can tell a failed store from a failed
    // editor. The core comes first: when the editor fails, the new value is already in place.
    auto stage = SetParameterStage::Storing;
    runReported(
        [&] {
            core.storeParameter(index, value);
            stage = SetParameterStage::TellingEditor;
            if (editor != nullptr) {
                editor->setParameter(index, value);
            }
        },
        [&](const std::exception*) { showSetParameterFailure(stage, index, value); });
}

// The second half of setParameter alone, for setProgram, whose values are already in the core.
void CEffect::tellEditor(int32_t index, float value)
{
    runReported(
        [&] {
            if (editor != nullptr) {
                editor->setParameter(index, value);
            }
        },
        [&](const std::exception*) {
            showSetParameterFailure(SetParameterStage::TellingEditor, index, value);
        });
}

void CEffect::setParameterAutomated(int32_t index, float value)
{
    runReported(
        [&] {
            // Stored and shown before the host is told, so a host that reads the parameter back
            // during the callback gets the new value.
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
    return core.parameter(index);
}

float CEffect::parameterDefault(int32_t index)
{
    // The range test has to come first because the index goes straight into the table; other
    // indices answer 0.
    return CEffectCore::isParameter(index) ? ParameterTable[index].defaultValue : 0.0f;
}

// An index outside the table leaves text as it was, without even a terminator. A name of ten
// characters arrives as its first eight.
void CEffect::getParameterName(int32_t index, char* text)
{
    if (CEffectCore::isParameter(index)) {
        vst2::copyText(text, ParameterTable[index].name, vst2::kParamTextCapacity);
    }
}

void CEffect::getParameterLabel(int32_t index, char* label)
{
    if (CEffectCore::isParameter(index)) {
        vst2::copyText(label, ParameterTable[index].name, vst2::kParamTextCapacity);
    }
}

void CEffect::getParameterDisplay(int32_t index, char* text)
{
    core.displayText(index, text, vst2::kParamTextCapacity);
}

bool CEffect::canParameterBeAutomated(int32_t index)
{
    return CEffectCore::isParameter(index) && ParameterTable[index].automatable;
}

void CEffect::setProgram(int32_t program)
{
    if (!core.selectProgram(program)) {
        return;
    }
    // Any value may differ between programs, so the editor hears all of them. The values come from
    // the core and need no second store, hence tellEditor and not setParameter.
    for (int32_t i = 0; i < kNumParams; ++i) {
        tellEditor(i, core.parameter(i));
    }
}

int32_t CEffect::getProgram()
{
    return core.currentProgram();
}

void CEffect::setProgramName(char* name)
{
    core.renameCurrentProgram(name);
}

void CEffect::getProgramName(char* name)
{
    // A program holds up to 27 characters of name, but the capacity here is 25, so the host gets
    // at most 24 and a terminator.
    core.programName(core.currentProgram(), name, vst2::kProgramNameCapacity);
}

bool CEffect::getProgramNameIndexed(int32_t, int32_t index, char* text)
{
    return core.programName(index, text, vst2::kProgramNameCapacity);
}

bool CEffect::copyProgram(int32_t destination)
{
    return core.copyCurrentProgram(destination);
}
