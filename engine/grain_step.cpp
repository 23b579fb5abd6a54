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
// What remains per grain is the general step's arithmetic, in the same order, for both
// channels side by side: each register holds the left channel's value in its first lane
// and the right one's in its second.
struct TwoSampleGrains {
    __m128d feedback;
    __m128d divisor;
    __m128d window0;
    __m128d window1;
};

// The positions 0 .. 4 that a two-sample grain touches, of both channels.
struct TwoSampleChannels {
    __m128 input0;   // the input held over for the next grain
    __m128 output0;  // the accumulators
    __m128 output1;
    __m128 grain0;   // the last grain, filtered and windowed
    __m128 grain1;
    __m128 stretch[5];
    __m128 ahead;    // the next grain's first sample, low-passed from rest
};

__m128 bothChannels(float left, float right)
{
    return _mm_unpacklo_ps(_mm_set_ss(left), _mm_set_ss(right));
}

float channel(__m128 values, int lane)
{
    return _mm_cvtss_f32(lane == 0 ? values : _mm_shuffle_ps(values, values, 1));
}

__m128d wide(__m128 values) { return _mm_cvtps_pd(values); }
__m128 narrow(__m128d values) { return _mm_cvtpd_ps(values); }

// passUnfiltered over the two samples of a grain, of one channel.
inline void passUnfilteredTwo(float* g0, float* g1)
{
    if (!(isNegativeZeroOrDenormal(*g0) || isNegativeZeroOrDenormal(*g1)))
        return;
    if (!(std::fabs(*g0) >= FLT_MIN))
        *g0 = *g0 + 0.0f * 0.0f;
    if (!(std::fabs(*g1) >= FLT_MIN))
        *g1 = *g1 + 0.0f * *g0;
}

// passUnfiltered over the two samples of a grain, of both channels: only where one of the
// four samples is a negative zero or a denormal is there anything to do.
inline void passUnfilteredTwo(__m128* g0, __m128* g1)
{
    const __m128i samples = _mm_castps_si128(_mm_unpacklo_ps(*g0, *g1));
    const __m128i noExponent =
        _mm_cmpeq_epi32(_mm_and_si128(samples, _mm_set1_epi32(0x7f800000)), _mm_setzero_si128());
    const __m128i small = _mm_and_si128(noExponent, samples);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(small, _mm_setzero_si128())) == 0xffff)
        return;
    float left0 = channel(*g0, 0), left1 = channel(*g1, 0);
    float right0 = channel(*g0, 1), right1 = channel(*g1, 1);
    passUnfilteredTwo(&left0, &left1);
    passUnfilteredTwo(&right0, &right1);
    *g0 = bothChannels(left0, right0);
    *g1 = bothChannels(left1, right1);
}

// One two-sample grain of both channels whose newest inputs are x; low-passed (the second
// sample's division already done) when Filtered.
template <int P2, bool Windowed, bool Filtered>
[[gnu::always_inline]] inline __m128 twoSampleGrain(__m128 x, TwoSampleChannels& c,
                                                    __m128 filtered1, __m128 fromRest,
                                                    const TwoSampleGrains& k)
{
    const __m128 dry = c.output0;
    c.output0 = c.output1;
    __m128 g0 = c.input0;
    __m128 g1 = x;
    c.input0 = x;
    if constexpr (Filtered) {
        g0 = c.ahead;
        g1 = filtered1;
        c.ahead = fromRest;
    } else {
        passUnfilteredTwo(&g0, &g1);
    }
    if constexpr (Windowed) {
        g0 = narrow(_mm_mul_pd(wide(g0), k.window0));
        g1 = narrow(_mm_mul_pd(wide(g1), k.window1));
    }
    c.grain0 = g0;
    c.grain1 = g1;
    // The grain's positions 2 and 3 read as zeros. With P2 = 4 the step is 0.5 exactly:
    // the positions fall at 0, 0.5, 1, 1.5 and 2. Products of two zeros are +0.
    __m128 s0, s1, s2;
    if constexpr (P2 == 2) {
        const __m128 zero = _mm_setzero_ps();
        s0 = _mm_add_ps(g0, _mm_mul_ps(zero, g1));
        s1 = _mm_add_ps(g1, zero);
        s2 = zero;
    } else {
        const __m128d d0 = wide(g0);
        const __m128d d1 = wide(g1);
        const __m128d one = _mm_set1_pd(1.0);
        const __m128d half = _mm_set1_pd(0.5);
        const __m128d zero = _mm_setzero_pd();
        s0 = narrow(_mm_add_pd(_mm_mul_pd(d0, one), _mm_mul_pd(d1, zero)));
        s1 = narrow(_mm_add_pd(_mm_mul_pd(d0, half), _mm_mul_pd(d1, half)));
        s2 = narrow(_mm_add_pd(_mm_mul_pd(d1, one), zero));
        c.stretch[3] = narrow(_mm_add_pd(_mm_mul_pd(d1, half), zero));
        c.stretch[4] = _mm_setzero_ps();
    }
    c.stretch[0] = s2;
    c.stretch[1] = s1;
    c.stretch[2] = s0;
    c.output0 = narrow(_mm_add_pd(wide(c.output0), _mm_mul_pd(k.window0, wide(s2))));
    c.output1 = narrow(_mm_add_pd(_mm_setzero_pd(), _mm_mul_pd(k.window1, wide(s1))));
    return dry;
}

void storeTwoSampleChannel(const TwoSampleChannels& c, int lane, int p2, float* input,
                           float* output, float* grain, float* stretch, float* ahead)
{
    input[0] = channel(c.input0, lane);
    input[1] = input[2];
    output[0] = channel(c.output0, lane);
    output[1] = channel(c.output1, lane);
    grain[0] = channel(c.grain0, lane);
    grain[1] = channel(c.grain1, lane);
    for (int j = 0; j <= p2; ++j)
        stretch[j] = channel(c.stretch[j], lane);
    ahead[0] = channel(c.ahead, lane);
}

template <int P2, bool Windowed, bool Filtered>
void twoSampleRun(const float* inL, const float* inR, float* dryL, float* dryR, int32_t count,
                  WarpEngine* state, const TwoSampleGrains& k)
{
    WarpFilterAhead& ahead = state->filterAhead;
    TwoSampleChannels c{};
    c.input0 = bothChannels(state->inputL[0], state->inputR[0]);
    c.output0 = bothChannels(state->outputL[0], state->outputR[0]);
    c.output1 = bothChannels(state->outputL[1], state->outputR[1]);
    c.ahead = bothChannels(ahead.left[0], ahead.right[0]);
    __m128d y = _mm_set_pd(ahead.yR, ahead.yL);
    const __m128d rest = _mm_mul_pd(k.feedback, _mm_setzero_pd());
    for (int32_t i = 0; i < count; ++i) {
        const __m128 x = bothChannels(warpEnteringSample(inL[i]), warpEnteringSample(inR[i]));
        __m128 filtered = _mm_setzero_ps();
        __m128 fromRest = _mm_setzero_ps();
        if constexpr (Filtered) {
            const __m128d wideX = wide(x);
            const __m128d next =
                _mm_div_pd(_mm_add_pd(_mm_mul_pd(k.feedback, y), wideX), k.divisor);
            y = _mm_div_pd(_mm_add_pd(rest, wideX), k.divisor);
            filtered = narrow(next);
            fromRest = narrow(y);
        }
        const __m128 dry = twoSampleGrain<P2, Windowed, Filtered>(x, c, filtered, fromRest, k);
        dryL[i] = channel(dry, 0);
        dryR[i] = channel(dry, 1);
    }
    storeTwoSampleChannel(c, 0, P2, state->inputL, state->outputL, state->grainL,
                          state->stretchL, ahead.left);
    storeTwoSampleChannel(c, 1, P2, state->inputR, state->outputR, state->grainR,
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
    const TwoSampleGrains k{_mm_set1_pd(feedback), _mm_set1_pd(feedback + 1.0),
                            _mm_set1_pd(window[0]), _mm_set1_pd(window[1])};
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
