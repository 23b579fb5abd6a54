// One of the effect's programs: a name and one value per parameter.
#pragma once

#include "plugin/parameter_table.h"

constexpr int kProgramNameSize = 28;  // 27 characters and the terminator

struct CEffectProgram {
    char name[kProgramNameSize] = "Default";
    float values[kNumParams] = {};
};
