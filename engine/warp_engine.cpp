#include "engine/warp_engine.h"

#include <algorithm>
#include <cstring>

#include "engine/grain_step.h"
#include "engine/warp_silence.h"

namespace {

float clampUnit(float value)
{
    if (!(value >= 0.0f))
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

// One sample while the grain length glides (or the write position is outside the
// current grain): every quantity is derived anew.
void warpOneSample(float inL, float inR, float* dryL, float* dryR, int target, WarpEngine* state)
{
    if (static_cast<float>(target) < state->grainLength)
        state->grainLength = state->grainLength - 1.0f;
    else if (static_cast<float>(target) > state->grainLength)
        state->grainLength = state->grainLength + 1.0f;
    const int n = warpGrainSize(state->grainLength);
    const int h = n / 2;

    const int pos = state->writePos;
    state->inputL[pos] = warpEnteringSample(inL);
    state->inputR[pos] = warpEnteringSample(inR);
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
    const int target = warpTargetGrainLength(*state);
    int32_t i = 0;
    while (i < count) {
        const int n = warpGrainSize(state->grainLength);
        const int h = n / 2;
        const int pos = state->writePos;
        const bool steady = state->grainLength == static_cast<float>(target);
        if (steady && n == 2 && pos == 1) {
            const int32_t taken =
                warpTwoSampleGrains(inL + i, inR + i, dryL + i, dryR + i, count - i, state);
            if (taken > 0) {
                i += taken;
                continue;
            }
        }
        if (!steady || pos >= n || pos < h) {
            warpOneSample(inL[i], inR[i], dryL + i, dryR + i, target, state);
            ++i;
            continue;
        }
        const int32_t run = std::min<int32_t>(count - i, n - pos);
        for (int32_t s = 0; s < run; ++s) {
            state->inputL[pos + s] = warpEnteringSample(inL[i + s]);
            state->inputR[pos + s] = warpEnteringSample(inR[i + s]);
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

// What the reverb gives for +0 dry samples, whatever zeros its lines hold: +0, written or
// added.
void silentOutput(float* outL, float* outR, int32_t count, ReverbPass reverbPass)
{
    if (reverbPass == roomReverbBlock) {
        std::fill(outL, outL + count, 0.0f);
        std::fill(outR, outR + count, 0.0f);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        outL[i] = static_cast<float>(static_cast<double>(outL[i]) + 0.0);
        outR[i] = static_cast<float>(static_cast<double>(outR[i]) + 0.0);
    }
}

// The samples of a chunk over which an engine passing over silence may go on doing so.
int32_t silenceToPassOver(const float* inL, const float* inR, int32_t count, WarpEngine* state)
{
    if (state->silence.active == 0)
        return 0;
    const int32_t quiet = warpSilenceHolds(*state) ? warpSilentLead(inL, inR, count) : 0;
    if (quiet > 0)
        warpSilenceRun(state, quiet);
    if (quiet < count)
        warpSilenceEnd(state);
    return quiet;
}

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
        const int32_t quiet = silenceToPassOver(inL + done, inR + done, n, state);
        silentOutput(outL + done, outR + done, quiet, reverbPass);
        const int32_t from = done + quiet;
        const int32_t rest = n - quiet;
        if (rest == 0)
            continue;
        const bool silent = warpSilentLead(inL + from, inR + from, rest) == rest;
        warpGrains(inL + from, inR + from, dryL, dryR, rest, state);
        reverbPass(dryL, dryR, outL + from, outR + from, rest, &state->reverb);
        if (silent)
            warpSilenceTryBegin(state, rest);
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
    // A new room clears the lines; the signs held for the old one are given back first.
    if (params->roomSize != state->reverb.roomSize)
        warpSilenceEnd(state);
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
