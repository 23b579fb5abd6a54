// Arrow-key step rules, chosen by number from a layout record.
#pragma once

#include "controls/control_functions.h"

constexpr int kKeyStepCount = 9;

extern const KeyStepFn KeyStepTable[kKeyStepCount];
