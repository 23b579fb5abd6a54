// One of the effect's programs: a name and one value per parameter.
#pragma once

#include <atomic>

#include "core/parameter_table.h"

constexpr int kProgramNameSize = 28;  // 27 characters and the terminator

struct CEffectProgram {
    char name[kProgramNameSize] = "Default";
    // Atomic: automation stores into the current program from its own thread while
    // the user's thread loads or copies programs.
    std::atomic<float> values[kNumParams] = {};
};
