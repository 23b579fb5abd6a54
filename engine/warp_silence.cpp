#include "engine/warp_silence.h"

#include <bit>

#include "engine/engine_paths.h"
#include "engine/grain_step.h"
#include "engine/warp_silence_avx.h"

namespace {

// Every grain buffer position that a grain of up to 512 samples reads: the input to 767,
// the grain to 513, the stretch to 512, the accumulators to 511.
constexpr int kGrainPositionsRead = 768;

bool allPositiveZero(const float* values, int count)
{
    uint32_t bits = 0;
    for (int i = 0; i < count; ++i)
        bits |= std::bit_cast<uint32_t>(values[i]);
    return bits == 0;
}

bool grainBuffersZero(const WarpEngine& state)
{
    for (const float* buffer : {state.inputL, state.inputR, state.outputL, state.outputR,
                                state.grainL, state.grainR, state.stretchL, state.stretchR}) {
        if (!allPositiveZero(buffer, kGrainPositionsRead))
            return false;
    }
    return true;
}

}  // namespace

int32_t warpSilentLead(const float* inL, const float* inR, int32_t count)
{
    int32_t i = 0;
#if WARPFX_ENGINE_AVX
    if (warpEnginePathsInUse().avx)
        i = warpSilentLeadAvx(inL, inR, count);
#endif
    const auto bits = [inL, inR](int32_t j) {
        return std::bit_cast<uint32_t>(inL[j]) | std::bit_cast<uint32_t>(inR[j]);
    };
    // Eight at a time, which vectorises, until a group holds a sample that is not +0;
    // past the groups that AVX has scanned where the processor has it.
    constexpr int32_t kGroup = 8;
    for (; i + kGroup <= count; i += kGroup) {
        uint32_t group = 0;
        for (int32_t k = 0; k < kGroup; ++k)
            group |= bits(i + k);
        if (group != 0)
            break;
    }
    while (i < count && bits(i) == 0)
        ++i;
    return i;
}

bool warpSilenceHolds(const WarpEngine& state)
{
    const int n = warpGrainSize(state.grainLength);
    return state.grainLength == static_cast<float>(warpTargetGrainLength(state)) &&
           state.writePos >= n / 2 && state.writePos < n && state.reverb.initialised == 1;
}

void warpSilenceTryBegin(WarpEngine* state, int32_t silentSamples)
{
    WarpSilence& silence = state->silence;
    if (silence.wait > silentSamples) {
        silence.wait -= silentSamples;
        return;
    }
    silence.wait = 0;
    if (!warpSilenceHolds(*state))
        return;
    if (!grainBuffersZero(*state) || !roomReverbLinesZero(state->reverb)) {
        // A scan costs about as much as an eighth of its floats in samples processed.
        silence.wait = (8 * kGrainPositionsRead + 2 * (state->reverb.length + 1)) / 8;
        return;
    }
    roomReverbSignsTake(state->reverb, &silence.signs);
    silence.active = 1;
    // The grain steps passed over do not carry the low-pass ahead.
    state->filterAhead.length = 0;
}

void warpSilenceRun(WarpEngine* state, int32_t count)
{
    // Each grain step on zeros leaves zeros; the write position cycles through the hop.
    const int h = warpGrainSize(state->grainLength) / 2;
    state->writePos = h + (state->writePos - h + count) % h;
    roomReverbSignsRun(count, &state->reverb, &state->silence.signs);
}

void warpSilenceEnd(WarpEngine* state)
{
    if (state->silence.active == 0)
        return;
    roomReverbSignsGive(state->silence.signs, &state->reverb);
    state->silence.active = 0;
    state->silence.wait = 0;
}
