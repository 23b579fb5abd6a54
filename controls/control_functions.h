// The plain function types that layouts choose by number: number formats for value
// displays and arrow-key steps for every control.
#pragma once

#include <cstdint>

// Writes one zero-terminated line for the shown value into a buffer of
// kValueTextSize bytes, whose first byte the caller has cleared.
constexpr int kValueTextSize = 256;
using ValueToTextFn = void (*)(float value, char* text);

// The value one arrow-key step in direction (+1 or -1) takes the control to. keySteps
// is the control's step count over its range; stepArgument is passed through
// unchanged (the one rule that uses it reads its bits as a float). The caller clamps.
using KeyStepFn = float (*)(float direction, float value, float keySteps, uint32_t stepArgument);
