/*
 * Stands in for the engine by appending what it is given to one process-wide record, while the
 * audio buffers go unread and unwritten. Set-ups keep a copy of the parameter values, and kernel
 * calls keep the block size, the state pointer and the floating-point mode they ran in. Tests read
 * and reset the record through the reference that engineRecord() returns.
 */
#include "tests/plugin/recording_engine.h"

#include <xmmintrin.h>

namespace {

EngineRecord record;

bool denormalsFlushed()
{
    // Bit 15 (0x8000) flushes denormal results and bit 6 (0x0040) treats denormal inputs as zero.
    // Both must be set: a mode with 0x8000 alone gives false.
    constexpr unsigned kFlushToZeroAndDenormalsAreZero = 0x8040;
    return (_mm_getcsr() & kFlushToZeroAndDenormalsAreZero) == kFlushToZeroAndDenormalsAreZero;
}

bool allZero(const WarpEngine* state)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(state);
    for (size_t i = 0; i < sizeof(WarpEngine); ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

EngineRecord& engineRecord()
{
    return record;
}

int32_t warpEngineStateSize()
{
    return static_cast<int32_t>(sizeof(WarpEngine));
}

void warpEngineSetup(WarpEngineParams* params, WarpEngine* state)
{
    // The state is inspected before initialised is written below, which would make the block
    // non-zero.
    if (record.setups.empty()) {
        record.blockWasZeroAtFirstSetUp = allZero(state);
    }
    // One set-up without flushing leaves this false until the record is replaced.
    record.setUpRanWithDenormalsFlushed = record.setUpRanWithDenormalsFlushed && denormalsFlushed();
    record.setups.push_back(*params);
    state->initialised = 1;
}

void warpEngineProcess(const float*, const float*, float*, float*, int32_t count, WarpEngine* state)
{
    record.kernels.push_back({false, count, state, denormalsFlushed()});
}

void warpEngineProcessReplacing(const float*, const float*, float*, float*, int32_t count,
                                WarpEngine* state)
{
    record.kernels.push_back({true, count, state, denormalsFlushed()});
}
