// Arrow-key step rules, chosen by number from a layout record.
#pragma once

#include "controls/control_functions.h"
#include "editor/layout_vocabulary.h"

constexpr int kKeyStepCount = 9;

extern const KeyStepFn KeyStepTable[kKeyStepCount];

// The step rule a record's number chooses; none (the controls' built-in rule) for a
// number outside the table.
KeyStepFn keyStepFromNumber(int32_t number);
