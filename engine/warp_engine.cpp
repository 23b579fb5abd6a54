#include "engine/warp_engine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/grain_step.h"

namespace {

float clampUnit(float value)
{
    if (!(value >= 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

// A host sample that is not finite, or too large for any signal, enters as silence, so
// that nothing the grains or the reverb's feedback make of it can leave the float range
// and ring in their buffers for good. (The comparison is false for NaN.)
float enteringSample(float sample)
{
    return std::fabs(sample) <= kWarpLoudestSample ? sample : 0.0f;
}

int targetGrainLength(const WarpEngine& state)
{
    return static_cast<int>(static_cast<double>(state.warp) * 512);
}

// The grain length in use: the even number of samples at or below the smoothed length,
// at least 2.
int grainSize(float grainLength)
{
    const int length = std::max(static_cast<int>(grainLength), 2);
    return 2 * static_cast<int>(length * 0.5);
}

// One sample while the grain length glides (or the write position is outside the
// current grain): every quantity is derived anew.
void warpOneSample(float inL, float inR, float* dryL, float* dryR, int target, WarpEngine* state)
{
    if (static_cast<float>(target) < state->grainLength)
        state->grainLength = state->grainLength - 1.0f;
    else if (static_cast<float>(target) > state->grainLength)
        state->grainLength = state->grainLength + 1.0f;
    const int n = grainSize(state->grainLength);
    const int h = n / 2;

    const int pos = state->writePos;
    state->inputL[pos] = enteringSample(inL);
    state->inputR[pos] = enteringSample(inR);
    // Right after a grain step in which the hop has grown by one, the read lands one
    // place before the accumulator: nothing has been added there.
    const int read = pos - h;
    *dryL = read >= 0 ? state->outputL[read] : 0.0f;
    *dryR = read >= 0 ? state->outputR[read] : 0.0f;

    state->writePos = pos + 1;
    if (state->writePos >= n)
        warpEngineGrainStep(state, n, h);
}

// The grain warper over count samples: the dry output goes to dryL and dryR. While the
// grain length holds its target, the samples up to the end of the grain are a plain copy
// in and a plain copy out.
void warpGrains(const float* inL, const float* inR, float* dryL, float* dryR, int32_t count,
                WarpEngine* state)
{
    const int target = targetGrainLength(*state);
    int32_t i = 0;
    while (i < count) {
        const int n = grainSize(state->grainLength);
        const int h = n / 2;
        const int pos = state->writePos;
        if (state->grainLength != static_cast<float>(target) || pos >= n || pos < h) {
            warpOneSample(inL[i], inR[i], dryL + i, dryR + i, target, state);
            ++i;
            continue;
        }
        const int32_t run = std::min<int32_t>(count - i, n - pos);
        for (int32_t s = 0; s < run; ++s) {
            state->inputL[pos + s] = enteringSample(inL[i + s]);
            state->inputR[pos + s] = enteringSample(inR[i + s]);
        }
        std::memcpy(dryL + i, state->outputL + pos - h, sizeof(float) * run);
        std::memcpy(dryR + i, state->outputR + pos - h, sizeof(float) * run);
        state->writePos = pos + run;
        i += run;
        if (state->writePos >= n)
            warpEngineGrainStep(state, n, h);
    }
}

using ReverbPass = void (*)(const float* dryL, const float* dryR, float* outL, float* outR,
                            int32_t count, RoomReverb* reverb);

// The grain warper fills the engine's own dry chunk, which the reverb then mixes into the
// outputs: the host's inputs are only read, and each chunk of them is read before the
// outputs that may share their memory are written.
void processInChunks(const float* inL, const float* inR, float* outL, float* outR, int32_t count,
                     WarpEngine* state, ReverbPass reverbPass)
{
    if (state->initialised == 0 || count <= 0)
        return;
    float* const dryL = state->dry.left;
    float* const dryR = state->dry.right;
    for (int32_t done = 0; done < count; done += kWarpChunkSize) {
        const int32_t n = std::min<int32_t>(kWarpChunkSize, count - done);
        warpGrains(inL + done, inR + done, dryL, dryR, n, state);
        reverbPass(dryL, dryR, outL + done, outR + done, n, &state->reverb);
    }
}

}  // namespace

int32_t warpEngineStateSize() { return static_cast<int32_t>(sizeof(WarpEngine)); }

void warpEngineSetup(WarpEngineParams* params, WarpEngine* state)
{
    params->warp = clampUnit(params->warp);
    params->pitch = clampUnit(params->pitch);
    params->filter = clampUnit(params->filter);
    params->reverbAmount = clampUnit(params->reverbAmount);
    params->roomSize = clampUnit(params->roomSize);

    state->warp = params->warp;
    state->pitchFactor = static_cast<float>(static_cast<double>(params->pitch) * 1.5 + 0.5);
    state->filterCoef = static_cast<float>(static_cast<double>(params->filter) * params->filter *
                                           params->filter);
    const int target = static_cast<int>(static_cast<double>(params->warp) * 512);
    const int half = static_cast<int>(target * 0.5);
    roomReverbSetup(params->reverbAmount, params->roomSize, &state->reverb);
    if (state->initialised == 0)
        state->writePos = half;
    state->initialised = 1;
}

void warpEngineProcess(const float* inL, const float* inR, float* outL, float* outR,
                       int32_t count, WarpEngine* state)
{
    processInChunks(inL, inR, outL, outR, count, state, roomReverbBlockAdd);
}

void warpEngineProcessReplacing(const float* inL, const float* inR, float* outL, float* outR,
                                int32_t count, WarpEngine* state)
{
    processInChunks(inL, inR, outL, outR, count, state, roomReverbBlock);
}
