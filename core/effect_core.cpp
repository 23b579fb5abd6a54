#include "core/effect_core.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Copies at most capacity - 1 characters of source, which may lack a terminator
// within them, and a terminator.
void copyBounded(char* text, const char* source, size_t capacity)
{
    if (text == nullptr || capacity == 0) {
        return;
    }
    const size_t count = source != nullptr ? strnlen(source, capacity - 1) : 0;
    std::memmove(text, source, count);
    text[count] = '\0';
}

}  // namespace

CEffectCore::CEffectCore()
{
    allocateEngine();
    // The first set-up runs with every value 0, before the defaults are stored.
    setUpEngine();

    selectProgram(0);
    for (int32_t i = 0; i < kNumParams; ++i) {
        storeParameter(i, ParameterTable[i].defaultValue);
    }
}

CEffectCore::~CEffectCore() = default;

void CEffectCore::storeParameter(int32_t index, float value)
{
    if (isParameter(index)) {
        liveValues[index].store(value, std::memory_order_relaxed);
        // One reading of the current number: the value lands in exactly one program,
        // the one current at this moment, even while another thread switches.
        programs[currentProgram()].values[index].store(value, std::memory_order_relaxed);
    }
    paramsChanged.store(true, std::memory_order_release);
}

float CEffectCore::parameter(int32_t index) const
{
    return isParameter(index) ? liveValues[index].load(std::memory_order_relaxed) : 0.0f;
}

bool CEffectCore::displayText(int32_t index, char* text, size_t capacity) const
{
    if (!isParameter(index) || text == nullptr || capacity == 0) {
        return false;
    }
    const double value = parameter(index);
    // Printed in full first: values are stored unclamped, and a host's huge value
    // must still come out cut, not overrun.
    char printed[64];
    switch (ParameterTable[index].displayKind) {
    case 0:
        std::snprintf(printed, sizeof printed, "%2.5f", value);
        break;
    case 1:
        if (value <= 0.0) {
            std::snprintf(printed, sizeof printed, "-oo");
        } else {
            std::snprintf(printed, sizeof printed, "%.2f", 20.0 * std::log10(value));
        }
        break;
    default:
        return false;
    }
    copyBounded(text, printed, capacity);
    return true;
}

bool CEffectCore::selectProgram(int32_t number)
{
    if (!isProgram(number)) {
        return false;
    }
    current.store(number, std::memory_order_relaxed);
    const CEffectProgram& program = programs[number];
    for (int32_t i = 0; i < kNumParams; ++i) {
        liveValues[i].store(program.values[i].load(std::memory_order_relaxed),
                            std::memory_order_relaxed);
    }
    paramsChanged.store(true, std::memory_order_release);
    return true;
}

bool CEffectCore::programName(int32_t number, char* text, size_t capacity) const
{
    if (!isProgram(number)) {
        return false;
    }
    copyBounded(text, programs[number].name, capacity);
    return true;
}

void CEffectCore::renameCurrentProgram(const char* name)
{
    copyBounded(programs[currentProgram()].name, name, kProgramNameSize);
}

bool CEffectCore::copyCurrentProgram(int32_t destination)
{
    if (!isProgram(destination)) {
        return false;
    }
    const CEffectProgram& source = programs[currentProgram()];
    CEffectProgram& copy = programs[destination];
    if (&copy == &source) {
        return true;
    }
    std::memcpy(copy.name, source.name, sizeof copy.name);
    for (int32_t i = 0; i < kNumParams; ++i) {
        copy.values[i].store(source.values[i].load(std::memory_order_relaxed),
                             std::memory_order_relaxed);
    }
    return true;
}
