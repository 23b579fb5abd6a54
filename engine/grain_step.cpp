#include "engine/grain_step.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <emmintrin.h>

#include "engine/grain_passes.h"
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

bool isNegativeZeroOrDenormal(float x)
{
    const auto bits = std::bit_cast<uint32_t>(x);
    return (bits & 0x7f800000u) == 0 && bits != 0;
}

// With a coefficient of 0 the low-pass y = (0 * y + x) / 1 gives x back, except that a
// zero or denormal x takes its sign (or is flushed) through the addition of 0 * y. Only a
// negative zero or a denormal can change, so a grain without any passes untouched;
// otherwise its small samples are recomputed with the same float operation.
bool holdsNegativeZeroOrDenormal(const float* grain, int n)
{
    uint32_t found = 0;
    for (int i = 0; i < n; ++i)
        found |= static_cast<uint32_t>(isNegativeZeroOrDenormal(grain[i]));
    return found != 0;
}

void passUnfiltered(float* grain, int n)
{
    if (!holdsNegativeZeroOrDenormal(grain, n))
        return;
    warpPassUnfiltered(grain, n);
}

// The floating-point mode as far as it decides results (rounding, flushing), without the
// flags that operations raise.
uint32_t roundingMode() { return _mm_getcsr() & ~0x3fu; }

}  // namespace

const WarpResamplePositions& warpResamplePositions(int n, int p2, WarpResamplePositions* cache)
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
    int runs = 0;
    for (int j = 1; j <= last; ++j) {
        if (cache->index[j] - j != cache->index[j - 1] - (j - 1))
            cache->runEnd[runs++] = j;
    }
    cache->runEnd[runs++] = last + 1;
    // Runs of a few positions (a grain stretched far) cost more than the reads they save.
    cache->runs = runs * 16 <= last + 1 ? runs : 0;
    cache->length = n;
    cache->resampled = p2;
    return *cache;
}

void warpPassUnfiltered(float* grain, int n)
{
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

// The one-pole low-pass runs in double precision from rest for every grain. The next
// grain's first half is this grain's second half, so its low-pass from rest runs in the
// same loop as the end of this grain's: four chains of divisions side by side, half as
// long as one grain. The next grain takes the result if it has the same length and
// coefficient under the same floating-point mode; every other grain computes its first
// half itself.
void warpLowPass(WarpEngine* state, int n, int h, float coefficient)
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

namespace {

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

// Stretch positions from .. end - 1 of a run, whose grain reads start at the same place:
// plain loads, so that the loop runs in vectors.
void interpolateRun(const float* __restrict grain, const double* __restrict keep,
                    const double* __restrict weight, float* __restrict stretch, int from, int end)
{
    for (int j = from; j < end; ++j)
        stretch[j] = static_cast<float>(grain[j] * keep[j] + grain[j + 1] * weight[j]);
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
    const WarpResamplePositions& at = warpResamplePositions(n, p2, cache);
    if (at.runs == 0) {
        const int last = std::min(p2, kWarpMaxStretch - 1);
        for (int j = 0; j <= last; ++j) {
            const int k = at.index[j];
            stretchL[j] =
                static_cast<float>(grainL[k] * at.keep[j] + grainL[k + 1] * at.weight[j]);
            stretchR[j] =
                static_cast<float>(grainR[k] * at.keep[j] + grainR[k + 1] * at.weight[j]);
        }
        return;
    }
    int j = 0;
    for (int run = 0; run < at.runs; ++run) {
        const int end = at.runEnd[run];
        const int shift = at.index[j] - j;
        interpolateRun(grainL + shift, at.keep, at.weight, stretchL, j, end);
        interpolateRun(grainR + shift, at.keep, at.weight, stretchR, j, end);
        j = end;
    }
}

[[gnu::always_inline]] inline void resampleReversed(WarpEngine* state, int n, int p2)
{
    {
        const GrainTail tailL(state->grainL, n);
        const GrainTail tailR(state->grainR, n);
        resample(state->grainL, state->grainR, state->stretchL, state->stretchR, n, p2,
                 &state->resample);
    }
    std::reverse(state->stretchL, state->stretchL + n + 1);
    std::reverse(state->stretchR, state->stretchR + n + 1);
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
        warpLowPass(state, n, h, state->filterCoef);
    }

    if (factor > 1.0f) {
        applyWindow(state->grainL, window, n);
        applyWindow(state->grainR, window, n);
    }

    resampleReversed(state, n, p2);

    overlapAdd(state->outputL, state->stretchL, window, n);
    overlapAdd(state->outputR, state->stretchR, window, n);
}

// Grains of two samples, one step per sample (Warp 0). The step's quantities do not
// change while the length holds, so the stretch clearing, the window and the filter's
// constants are taken once for the run, and the few buffer positions that a two-sample
// grain touches are carried from grain to grain in registers and stored after the run.
// What remains per grain is the general step's arithmetic, in the same order.
struct TwoSampleGrains {
    double feedback;
    double divisor;
    double window0;
    double window1;
};

// The positions 0 .. 4 that a two-sample grain touches, of one channel.
struct TwoSampleChannel {
    float input0;   // the input held over for the next grain
    float output0;  // the accumulators
    float output1;
    float grain0;   // the last grain, filtered and windowed
    float grain1;
    float stretch[5];
    float ahead;    // the next grain's first sample, low-passed from rest

    void load(const float* input, const float* output, const float* aheadSamples)
    {
        input0 = input[0];
        output0 = output[0];
        output1 = output[1];
        ahead = aheadSamples[0];
    }
};

// passUnfiltered over the two samples of a grain.
inline void passUnfilteredTwo(float* g0, float* g1)
{
    if (!(isNegativeZeroOrDenormal(*g0) || isNegativeZeroOrDenormal(*g1)))
        return;
    if (!(std::fabs(*g0) >= FLT_MIN))
        *g0 = *g0 + 0.0f * 0.0f;
    if (!(std::fabs(*g1) >= FLT_MIN))
        *g1 = *g1 + 0.0f * *g0;
}

// One two-sample grain of one channel whose newest input is x; low-passed (the second
// sample's division already done) when Filtered.
template <int P2, bool Windowed, bool Filtered>
[[gnu::always_inline]] inline float twoSampleGrain(float x, TwoSampleChannel& c, float filtered1,
                                                   float fromRest, const TwoSampleGrains& k)
{
    const float dry = c.output0;
    c.output0 = c.output1;
    float g0 = c.input0;
    float g1 = x;
    c.input0 = x;
    if constexpr (Filtered) {
        g0 = c.ahead;
        g1 = filtered1;
        c.ahead = fromRest;
    } else {
        passUnfilteredTwo(&g0, &g1);
    }
    if constexpr (Windowed) {
        g0 = static_cast<float>(g0 * k.window0);
        g1 = static_cast<float>(g1 * k.window1);
    }
    c.grain0 = g0;
    c.grain1 = g1;
    // The grain's positions 2 and 3 read as zeros. With P2 = 4 the step is 0.5 exactly:
    // the positions fall at 0, 0.5, 1, 1.5 and 2.
    float s0, s1, s2;
    if constexpr (P2 == 2) {
        s0 = g0 + 0.0f * g1;
        s1 = g1 + 0.0f * 0.0f;
        s2 = 0.0f + 0.0f * 0.0f;
    } else {
        const double d0 = g0;
        const double d1 = g1;
        s0 = static_cast<float>(d0 * 1.0 + d1 * 0.0);
        s1 = static_cast<float>(d0 * 0.5 + d1 * 0.5);
        s2 = static_cast<float>(d1 * 1.0 + 0.0 * 0.0);
        c.stretch[3] = static_cast<float>(d1 * 0.5 + 0.0 * 0.5);
        c.stretch[4] = static_cast<float>(0.0 * 1.0 + 0.0 * 0.0);
    }
    c.stretch[0] = s2;
    c.stretch[1] = s1;
    c.stretch[2] = s0;
    c.output0 = static_cast<float>(c.output0 + k.window0 * s2);
    c.output1 = static_cast<float>(0.0f + k.window1 * s1);
    return dry;
}

void storeTwoSampleChannel(const TwoSampleChannel& c, int p2, float* input, float* output,
                           float* grain, float* stretch, float* ahead)
{
    input[0] = c.input0;
    input[1] = input[2];
    output[0] = c.output0;
    output[1] = c.output1;
    grain[0] = c.grain0;
    grain[1] = c.grain1;
    std::copy(c.stretch, c.stretch + p2 + 1, stretch);
    ahead[0] = c.ahead;
}

template <int P2, bool Windowed, bool Filtered>
void twoSampleRun(const float* inL, const float* inR, float* dryL, float* dryR, int32_t count,
                  WarpEngine* state, const TwoSampleGrains& k)
{
    WarpFilterAhead& ahead = state->filterAhead;
    TwoSampleChannel left{};
    TwoSampleChannel right{};
    left.load(state->inputL, state->outputL, ahead.left);
    right.load(state->inputR, state->outputR, ahead.right);
    // The running values of both channels side by side, so that each division serves two.
    __m128d y = _mm_set_pd(ahead.yR, ahead.yL);
    const __m128d feedback = _mm_set1_pd(k.feedback);
    const __m128d divisor = _mm_set1_pd(k.divisor);
    const __m128d rest = _mm_mul_pd(feedback, _mm_setzero_pd());
    for (int32_t i = 0; i < count; ++i) {
        const float xL = warpEnteringSample(inL[i]);
        const float xR = warpEnteringSample(inR[i]);
        float filteredL = 0.0f, filteredR = 0.0f, fromRestL = 0.0f, fromRestR = 0.0f;
        if constexpr (Filtered) {
            const __m128d x = _mm_set_pd(xR, xL);
            const __m128d next = _mm_div_pd(_mm_add_pd(_mm_mul_pd(feedback, y), x), divisor);
            y = _mm_div_pd(_mm_add_pd(rest, x), divisor);
            filteredL = static_cast<float>(_mm_cvtsd_f64(next));
            filteredR = static_cast<float>(_mm_cvtsd_f64(_mm_unpackhi_pd(next, next)));
            fromRestL = static_cast<float>(_mm_cvtsd_f64(y));
            fromRestR = static_cast<float>(_mm_cvtsd_f64(_mm_unpackhi_pd(y, y)));
        }
        dryL[i] = twoSampleGrain<P2, Windowed, Filtered>(xL, left, filteredL, fromRestL, k);
        dryR[i] = twoSampleGrain<P2, Windowed, Filtered>(xR, right, filteredR, fromRestR, k);
    }
    storeTwoSampleChannel(left, P2, state->inputL, state->outputL, state->grainL,
                          state->stretchL, ahead.left);
    storeTwoSampleChannel(right, P2, state->inputR, state->outputR, state->grainR,
                          state->stretchR, ahead.right);
    if constexpr (Filtered) {
        ahead.yL = _mm_cvtsd_f64(y);
        ahead.yR = _mm_cvtsd_f64(_mm_unpackhi_pd(y, y));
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
    const double* window = hannWindow(2);
    const double feedback = 30.0 * coefficient;
    const TwoSampleGrains k{feedback, feedback + 1.0, window[0], window[1]};
    if (p2 == 4) {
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

void warpResampleReversed(WarpEngine* state, int n, int p2) { resampleReversed(state, n, p2); }

void warpEngineGrainStep(WarpEngine* state, int n, int h)
{
    // At Warp 0 every sample ends a grain of two.
    if (n == 2)
        grainStep(state, 2, 1);
    else
        grainStep(state, n, h);
}

WarpGrainStep warpGrainStepFor(const WarpEnginePaths& paths)
{
#if WARPFX_ENGINE_AVX
    if (paths.avx)
        return warpEngineGrainStepAvx;
#endif
    static_cast<void>(paths);
    return warpEngineGrainStep;
}
