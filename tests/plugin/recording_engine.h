// An engine that stands in for the real one at link time and records how the effect
// drives it: every set-up with the values it was given, and every kernel call.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/warp_engine.h"

struct KernelCall {
    bool replacing;
    int32_t count;
    WarpEngine* state;
    bool denormalsFlushed;
};

struct EngineRecord {
    std::vector<WarpEngineParams> setups;
    std::vector<KernelCall> kernels;
    bool blockWasZeroAtFirstSetUp = false;
    bool setUpRanWithDenormalsFlushed = true;
};

EngineRecord& engineRecord();
