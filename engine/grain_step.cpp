#include "engine/grain_step.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <xmmintrin.h>

#include "engine/hann_window.h"

namespace {

void shiftAccumulator(float* output, int h)
{
    std::memcpy(output, output + h, sizeof(float) * h);
    std::memset(output + h, 0, sizeof(float) * h);
}

// The grain is the first n input samples; the input then moves on by a hop. Positions
// h .. n - 1 take older contents from above n, which new samples overwrite before the
// next grain is captured.
void captureGrain(float* input, float* grain, int n, int h)
{
    std::memcpy(grain, input, sizeof(float) * n);
    std::memmove(input, input + h, sizeof(float) * n);
}

// With a coefficient of 0 the low-pass y = (0 * y + x) / 1 gives x back, except that a
// zero or denormal x takes its sign (or is flushed) through the addition of 0 * y. Only a
// negative zero or a denormal can change, so a grain without any passes untouched;
// otherwise its small samples are recomputed with the same float operation.
bool holdsNegativeZeroOrDenormal(const float* grain, int n)
{
    uint32_t found = 0;
    for (int i = 0; i < n; ++i) {
        const auto bits = std::bit_cast<uint32_t>(grain[i]);
        found |= static_cast<uint32_t>((bits & 0x7f800000u) == 0 && bits != 0);
    }
    return found != 0;
}

void passUnfiltered(float* grain, int n)
{
    if (!holdsNegativeZeroOrDenormal(grain, n))
        return;
    float previous = 0.0f;
    for (int i = 0; i < n; ++i) {
        float x = grain[i];
        if (!(std::fabs(x) >= FLT_MIN)) {
            x = x + 0.0f * previous;
            grain[i] = x;
        }
        previous = x;
    }
}

// The floating-point mode as far as it decides results (rounding, flushing), without the
// flags that operations raise.
uint32_t roundingMode() { return _mm_getcsr() & ~0x3fu; }

// The one-pole low-pass runs in double precision from rest for every grain. The next
// grain's first half is this grain's second half, so its low-pass from rest runs in the
// same loop as the end of this grain's: four chains of divisions side by side, half as
// long as one grain. The next grain takes the result if it has the same length and
// coefficient under the same floating-point mode; every other grain computes its first
// half itself.
void lowPass(WarpEngine* state, int n, int h, float coefficient)
{
    const double feedback = 30.0 * coefficient;
    const double divisor = feedback + 1.0;
    float* const grainL = state->grainL;
    float* const grainR = state->grainR;
    WarpFilterAhead& ahead = state->filterAhead;
    const uint32_t mode = roundingMode();
    double yL = 0.0;
    double yR = 0.0;
    if (ahead.length == n && ahead.coefficient == coefficient && ahead.mode == mode) {
        std::memcpy(grainL, ahead.left, sizeof(float) * h);
        std::memcpy(grainR, ahead.right, sizeof(float) * h);
        yL = ahead.yL;
        yR = ahead.yR;
    } else {
        for (int i = 0; i < h; ++i) {
            yL = (feedback * yL + grainL[i]) / divisor;
            yR = (feedback * yR + grainR[i]) / divisor;
            grainL[i] = static_cast<float>(yL);
            grainR[i] = static_cast<float>(yR);
        }
    }
    double zL = 0.0;
    double zR = 0.0;
    for (int i = 0; i < h; ++i) {
        const double xL = grainL[h + i];
        const double xR = grainR[h + i];
        yL = (feedback * yL + xL) / divisor;
        yR = (feedback * yR + xR) / divisor;
        zL = (feedback * zL + xL) / divisor;
        zR = (feedback * zR + xR) / divisor;
        grainL[h + i] = static_cast<float>(yL);
        grainR[h + i] = static_cast<float>(yR);
        ahead.left[i] = static_cast<float>(zL);
        ahead.right[i] = static_cast<float>(zR);
    }
    ahead.length = n;
    ahead.coefficient = coefficient;
    ahead.mode = mode;
    ahead.yL = zL;
    ahead.yR = zR;
}

void applyWindow(float* grain, const double* window, int n)
{
    for (int i = 0; i < n; ++i)
        grain[i] = static_cast<float>(grain[i] * window[i]);
}

// Linear interpolation of n grain samples onto p2 + 1 positions, of which those up to
// kWarpMaxStretch are written (the rest would never be read). The grain ends at n:
// reads at n and n + 1 give 0, whatever longer grains left there, so the two positions
// are zeroed for the pass and restored after it.
class GrainTail {
public:
    GrainTail(float* grain, int n) : tail_(grain + n), saved_{tail_[0], tail_[1]}
    {
        tail_[0] = 0.0f;
        tail_[1] = 0.0f;
    }
    ~GrainTail()
    {
        tail_[0] = saved_[0];
        tail_[1] = saved_[1];
    }
    GrainTail(const GrainTail&) = delete;
    GrainTail& operator=(const GrainTail&) = delete;

private:
    float* tail_;
    float saved_[2];
};

const WarpResamplePositions& resamplePositions(int n, int p2, WarpResamplePositions* cache)
{
    if (cache->length == n && cache->resampled == p2)
        return *cache;
    const float step = static_cast<float>(static_cast<double>(n) / p2);
    const int last = std::min(p2, kWarpMaxStretch - 1);
    for (int j = 0; j <= last; ++j) {
        const float t = static_cast<float>(static_cast<double>(j) * step);
        const int k = static_cast<int>(t);
        const float r = t - static_cast<float>(k);
        cache->index[j] = k;
        cache->keep[j] = 1.0 - r;
        cache->weight[j] = r;
    }
    cache->length = n;
    cache->resampled = p2;
    return *cache;
}

void resample(const float* grainL, const float* grainR, float* stretchL, float* stretchR, int n,
              int p2, WarpResamplePositions* cache)
{
    if (p2 == n) {
        // t = j exactly: the weights are 1 and 0, and only the sign of a zero can move.
        for (int j = 0; j <= p2; ++j) {
            stretchL[j] = grainL[j] + 0.0f * grainL[j + 1];
            stretchR[j] = grainR[j] + 0.0f * grainR[j + 1];
        }
        return;
    }
    const WarpResamplePositions& at = resamplePositions(n, p2, cache);
    const int last = std::min(p2, kWarpMaxStretch - 1);
    for (int j = 0; j <= last; ++j) {
        const int k = at.index[j];
        stretchL[j] = static_cast<float>(grainL[k] * at.keep[j] + grainL[k + 1] * at.weight[j]);
        stretchR[j] = static_cast<float>(grainR[k] * at.keep[j] + grainR[k + 1] * at.weight[j]);
    }
}

void overlapAdd(float* output, const float* stretch, const double* window, int n)
{
    for (int i = 0; i < n; ++i)
        output[i] = static_cast<float>(output[i] + window[i] * stretch[i]);
}

// Inlined with the sizes known where they are constants, so that the passes over a short
// grain become a few moves rather than calls.
[[gnu::always_inline]] inline void grainStep(WarpEngine* state, int n, int h)
{
    const float factor = state->pitchFactor;
    const double* window = hannWindow(n);

    state->writePos = h;
    shiftAccumulator(state->outputL, h);
    shiftAccumulator(state->outputR, h);
    captureGrain(state->inputL, state->grainL, n, h);
    captureGrain(state->inputR, state->grainR, n, h);

    const int p = static_cast<int>(static_cast<double>(n) * factor);
    const int p2 = std::max(2 * (p / 2), 2);

    // The stretch is cleared up to trunc(n x factor + 0.5); the resampler then writes
    // positions 0 .. p2, so only the clearing beyond p2 remains to be done. Neither goes
    // past the positions that are ever read.
    const int cleared = std::min(static_cast<int>(static_cast<double>(n) * factor + 0.5),
                                 kWarpMaxStretch);
    if (cleared > p2 + 1) {
        std::fill(state->stretchL + p2 + 1, state->stretchL + cleared, 0.0f);
        std::fill(state->stretchR + p2 + 1, state->stretchR + cleared, 0.0f);
    }

    if (state->filterCoef == 0.0f) {
        passUnfiltered(state->grainL, n);
        passUnfiltered(state->grainR, n);
        state->filterAhead.length = 0;
    } else {
        lowPass(state, n, h, state->filterCoef);
    }

    if (factor > 1.0f) {
        applyWindow(state->grainL, window, n);
        applyWindow(state->grainR, window, n);
    }

    {
        const GrainTail tailL(state->grainL, n);
        const GrainTail tailR(state->grainR, n);
        resample(state->grainL, state->grainR, state->stretchL, state->stretchR, n, p2,
                 &state->resample);
    }

    std::reverse(state->stretchL, state->stretchL + n + 1);
    std::reverse(state->stretchR, state->stretchR + n + 1);

    overlapAdd(state->outputL, state->stretchL, window, n);
    overlapAdd(state->outputR, state->stretchR, window, n);
}

// Grains of two samples, one step per sample (Warp 0). The step's quantities do not
// change while the length holds, so the stretch clearing, the window and the resampler's
// positions are taken once for the run; what remains per grain is the same arithmetic
// as the general step on positions 0 .. 4, in the same order.
struct TwoSampleGrains {
    double feedback;
    double divisor;
    const double* window;
    const WarpResamplePositions* at;
};

// The low-pass of a two-sample grain whose first sample the previous step filtered from
// rest (the filter's look-ahead), leaving the same look-ahead for the next grain.
inline float lowPassSecond(float x, double* y, float* aheadSample, const TwoSampleGrains& k)
{
    const double xd = x;
    const double filtered = (k.feedback * *y + xd) / k.divisor;
    const double fromRest = (k.feedback * 0.0 + xd) / k.divisor;
    *aheadSample = static_cast<float>(fromRest);
    *y = fromRest;
    return static_cast<float>(filtered);
}

// Positions 0 .. 2 of the reversed stretch, with the resampled positions beyond them
// stored where they belong.
template <int P2>
inline void stretchTwo(float g0, float g1, float* stretch, const TwoSampleGrains& k)
{
    if constexpr (P2 == 2) {
        const float s0 = g0 + 0.0f * g1;
        const float s1 = g1 + 0.0f * 0.0f;
        stretch[0] = 0.0f + 0.0f * 0.0f;
        stretch[1] = s1;
        stretch[2] = s0;
    } else {
        const float g[4] = {g0, g1, 0.0f, 0.0f};
        float s[P2 + 1];
        for (int j = 0; j <= P2; ++j) {
            const int at = k.at->index[j];
            s[j] = static_cast<float>(g[at] * k.at->keep[j] + g[at + 1] * k.at->weight[j]);
        }
        stretch[0] = s[2];
        stretch[1] = s[1];
        stretch[2] = s[0];
        for (int j = 3; j <= P2; ++j)
            stretch[j] = s[j];
    }
}

template <int P2, bool Windowed, bool Filtered>
void twoSampleRun(const float* inL, const float* inR, float* dryL, float* dryR, int32_t count,
                  WarpEngine* state, const TwoSampleGrains& k)
{
    float* const inputL = state->inputL;
    float* const inputR = state->inputR;
    float* const outputL = state->outputL;
    float* const outputR = state->outputR;
    float* const grainL = state->grainL;
    float* const grainR = state->grainR;
    WarpFilterAhead& ahead = state->filterAhead;
    double yL = ahead.yL;
    double yR = ahead.yR;
    for (int32_t i = 0; i < count; ++i) {
        inputL[1] = warpEnteringSample(inL[i]);
        inputR[1] = warpEnteringSample(inR[i]);
        dryL[i] = outputL[0];
        dryR[i] = outputR[0];

        outputL[0] = outputL[1];
        outputR[0] = outputR[1];
        float gL0 = inputL[0];
        float gR0 = inputR[0];
        float gL1 = inputL[1];
        float gR1 = inputR[1];
        inputL[0] = gL1;
        inputR[0] = gR1;
        inputL[1] = inputL[2];
        inputR[1] = inputR[2];

        if constexpr (Filtered) {
            gL0 = ahead.left[0];
            gR0 = ahead.right[0];
            gL1 = lowPassSecond(gL1, &yL, &ahead.left[0], k);
            gR1 = lowPassSecond(gR1, &yR, &ahead.right[0], k);
        }
        grainL[0] = gL0;
        grainR[0] = gR0;
        grainL[1] = gL1;
        grainR[1] = gR1;
        if constexpr (!Filtered) {
            passUnfiltered(grainL, 2);
            passUnfiltered(grainR, 2);
        }
        if constexpr (Windowed) {
            applyWindow(grainL, k.window, 2);
            applyWindow(grainR, k.window, 2);
        }

        stretchTwo<P2>(grainL[0], grainL[1], state->stretchL, k);
        stretchTwo<P2>(grainR[0], grainR[1], state->stretchR, k);

        outputL[1] = 0.0f;
        outputR[1] = 0.0f;
        overlapAdd(outputL, state->stretchL, k.window, 2);
        overlapAdd(outputR, state->stretchR, k.window, 2);
    }
    if constexpr (Filtered) {
        ahead.yL = yL;
        ahead.yR = yR;
    }
}

}  // namespace

int32_t warpTwoSampleGrains(const float* inL, const float* inR, float* dryL, float* dryR,
                            int32_t count, WarpEngine* state)
{
    const float factor = state->pitchFactor;
    const float coefficient = state->filterCoef;
    const bool filtered = coefficient != 0.0f;
    const WarpFilterAhead& ahead = state->filterAhead;
    // The first grain after any other filters its first sample itself: the general step.
    if (filtered && !(ahead.length == 2 && ahead.coefficient == coefficient &&
                      ahead.mode == roundingMode()))
        return 0;
    const int p = static_cast<int>(2.0 * factor);
    const int p2 = std::max(2 * (p / 2), 2);
    const int cleared = std::min(static_cast<int>(2.0 * factor + 0.5), kWarpMaxStretch);
    if (cleared > p2 + 1) {
        std::fill(state->stretchL + p2 + 1, state->stretchL + cleared, 0.0f);
        std::fill(state->stretchR + p2 + 1, state->stretchR + cleared, 0.0f);
    }
    if (!filtered)
        state->filterAhead.length = 0;
    const double feedback = 30.0 * coefficient;
    TwoSampleGrains k{feedback, feedback + 1.0, hannWindow(2), nullptr};
    if (p2 == 4) {
        k.at = &resamplePositions(2, 4, &state->resample);
        if (filtered)
            twoSampleRun<4, true, true>(inL, inR, dryL, dryR, count, state, k);
        else
            twoSampleRun<4, true, false>(inL, inR, dryL, dryR, count, state, k);
    } else if (factor > 1.0f) {
        if (filtered)
            twoSampleRun<2, true, true>(inL, inR, dryL, dryR, count, state, k);
        else
            twoSampleRun<2, true, false>(inL, inR, dryL, dryR, count, state, k);
    } else {
        if (filtered)
            twoSampleRun<2, false, true>(inL, inR, dryL, dryR, count, state, k);
        else
            twoSampleRun<2, false, false>(inL, inR, dryL, dryR, count, state, k);
    }
    return count;
}

void warpEngineGrainStep(WarpEngine* state, int n, int h)
{
    // At Warp 0 every sample ends a grain of two.
    if (n == 2)
        grainStep(state, 2, 1);
    else
        grainStep(state, n, h);
}
