// Number formats of the value displays, chosen by number from a layout record.
#pragma once

#include "controls/control_functions.h"
#include "editor/layout_vocabulary.h"

constexpr int kConverterCount = 18;

extern const ValueToTextFn ConverterTable[kConverterCount];

// The format a record's number chooses; none for a number outside the table.
ValueToTextFn converterFromNumber(int32_t number);
