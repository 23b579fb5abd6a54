// The grain step in AVX registers: four doubles side by side where the baseline build has
// two. This file alone is compiled for AVX, and everything in it stays inside it, so no
// code of it can stand in for the baseline build of a shared function.
//
// Passes that read the same data run as one: the grain's capture moves the input on by a
// hop and looks for the samples that the unfiltered low-pass could change, the resampler
// writes each position where the reversal puts it, and the overlap-add moves the
// accumulator on by a hop as it adds.
#include <immintrin.h>

#include "engine/grain_passes.h"
#include "engine/hann_window.h"

namespace {

constexpr int smaller(int a, int b) { return a < b ? a : b; }
constexpr int larger(int a, int b) { return a > b ? a : b; }

// The grain is the first n input samples, and the input moves on by a hop (positions
// h .. n - 1 take older contents from above n). Reading ahead of every write, the move
// runs forwards. With Scan, returns whether the grain holds a negative zero or a
// denormal: a sample whose exponent bits are all 0 and which has any other bit set.
template <bool Scan>
bool captureGrain(float* input, float* grain, int n, int h)
{
    const __m256 exponent = _mm256_castsi256_ps(_mm256_set1_epi32(0x7f800000));
    __m256 found = _mm256_setzero_ps();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256 x = _mm256_loadu_ps(input + i);
        const __m256 later = _mm256_loadu_ps(input + i + h);
        _mm256_storeu_ps(grain + i, x);
        _mm256_storeu_ps(input + i, later);
        if constexpr (Scan) {
            // The comparison sees the exponent bits alone, never a denormal that a flush
            // of operands would take for 0.
            const __m256 noExponent =
                _mm256_cmp_ps(_mm256_and_ps(x, exponent), _mm256_setzero_ps(), _CMP_EQ_OQ);
            found = _mm256_or_ps(found, _mm256_and_ps(noExponent, x));
        }
    }
    uint32_t foundBits = 0;
    for (; i < n; ++i) {
        const float x = input[i];
        grain[i] = x;
        input[i] = input[i + h];
        const auto bits = __builtin_bit_cast(uint32_t, x);
        foundBits |= (bits & 0x7f800000u) == 0 ? bits : 0;
    }
    if constexpr (!Scan)
        return false;
    const __m256i foundLanes = _mm256_castps_si256(found);
    return foundBits != 0 || !_mm256_testz_si256(foundLanes, foundLanes);
}

void applyWindow(float* grain, const double* window, int n)
{
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m256d x = _mm256_cvtps_pd(_mm_loadu_ps(grain + i));
        _mm_storeu_ps(grain + i, _mm256_cvtpd_ps(_mm256_mul_pd(x, _mm256_loadu_pd(window + i))));
    }
    for (; i < n; ++i)
        grain[i] = static_cast<float>(grain[i] * window[i]);
}

// The resampler reads grain positions n and n + 1 as 0, whatever longer grains left
// there: the two positions are zeroed for the pass and restored after it.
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

// Stretch position j interpolated between grain positions k and k + 1.
float interpolate(const float* grain, int k, double keep, double weight)
{
    return static_cast<float>(grain[k] * keep + grain[k + 1] * weight);
}

// Four neighbouring stretch positions whose grain reads start at grain[0].
__m128 interpolateFour(const float* grain, const double* keep, const double* weight)
{
    const __m256d first = _mm256_cvtps_pd(_mm_loadu_ps(grain));
    const __m256d second = _mm256_cvtps_pd(_mm_loadu_ps(grain + 1));
    return _mm256_cvtpd_ps(_mm256_add_pd(_mm256_mul_pd(first, _mm256_loadu_pd(keep)),
                                         _mm256_mul_pd(second, _mm256_loadu_pd(weight))));
}

// The stretch positions along the runs of neighbouring reads, each stored where the
// reversal of positions 0 .. n puts it: j at n - j up to n, and at j beyond. Only for a
// grain stretched (p2 > n), whose resampled positions cover all of 0 .. n.
void resampleRunsReversed(const float* grain, const WarpResamplePositions& at, float* stretch,
                          int n)
{
    int j = 0;
    for (int run = 0; run < at.runs; ++run) {
        const int end = at.runEnd[run];
        const int shift = at.index[j] - j;
        const int reversedEnd = smaller(end, n + 1);
        for (; j + 4 <= reversedEnd; j += 4) {
            const __m128 r = interpolateFour(grain + (j + shift), at.keep + j, at.weight + j);
            _mm_storeu_ps(stretch + (n - j - 3), _mm_shuffle_ps(r, r, _MM_SHUFFLE(0, 1, 2, 3)));
        }
        for (; j < reversedEnd; ++j)
            stretch[n - j] = interpolate(grain, j + shift, at.keep[j], at.weight[j]);
        for (; j + 4 <= end; j += 4)
            _mm_storeu_ps(stretch + j,
                          interpolateFour(grain + (j + shift), at.keep + j, at.weight + j));
        for (; j < end; ++j)
            stretch[j] = interpolate(grain, j + shift, at.keep[j], at.weight[j]);
    }
}

// The windowed stretch added onto the accumulator moved on by a hop: positions 0 .. h - 1
// add onto what positions h .. n - 1 held, positions h .. n - 1 onto +0. Each vector of
// the first part reads its hop ahead before any write reaches there.
void overlapAddMovingOn(float* output, const float* stretch, const double* window, int n, int h)
{
    int i = 0;
    for (; i + 4 <= h; i += 4) {
        const __m256d added = _mm256_mul_pd(_mm256_loadu_pd(window + i),
                                            _mm256_cvtps_pd(_mm_loadu_ps(stretch + i)));
        const __m256d held = _mm256_cvtps_pd(_mm_loadu_ps(output + h + i));
        _mm_storeu_ps(output + i, _mm256_cvtpd_ps(_mm256_add_pd(held, added)));
    }
    for (; i < h; ++i)
        output[i] = static_cast<float>(output[h + i] + window[i] * stretch[i]);
    const __m256d zero = _mm256_setzero_pd();
    for (; i + 4 <= n; i += 4) {
        const __m256d added = _mm256_mul_pd(_mm256_loadu_pd(window + i),
                                            _mm256_cvtps_pd(_mm_loadu_ps(stretch + i)));
        _mm_storeu_ps(output + i, _mm256_cvtpd_ps(_mm256_add_pd(zero, added)));
    }
    for (; i < n; ++i)
        output[i] = static_cast<float>(0.0f + window[i] * stretch[i]);
}

}  // namespace

void warpEngineGrainStepAvx(WarpEngine* state, int n, int h)
{
    const float factor = state->pitchFactor;
    const double* window = hannWindow(n);

    state->writePos = h;
    if (state->filterCoef == 0.0f) {
        if (captureGrain<true>(state->inputL, state->grainL, n, h))
            warpPassUnfiltered(state->grainL, n);
        if (captureGrain<true>(state->inputR, state->grainR, n, h))
            warpPassUnfiltered(state->grainR, n);
        state->filterAhead.length = 0;
    } else {
        captureGrain<false>(state->inputL, state->grainL, n, h);
        captureGrain<false>(state->inputR, state->grainR, n, h);
        warpLowPass(state, n, h, state->filterCoef);
    }

    const int p = static_cast<int>(static_cast<double>(n) * factor);
    const int p2 = larger(2 * (p / 2), 2);
    // As in the baseline step: only the clearing beyond the resampled positions remains.
    const int cleared = smaller(static_cast<int>(static_cast<double>(n) * factor + 0.5),
                                kWarpMaxStretch);
    for (int j = p2 + 1; j < cleared; ++j) {
        state->stretchL[j] = 0.0f;
        state->stretchR[j] = 0.0f;
    }

    if (factor > 1.0f) {
        applyWindow(state->grainL, window, n);
        applyWindow(state->grainR, window, n);
    }

    const WarpResamplePositions* at =
        p2 > n ? &warpResamplePositions(n, p2, &state->resample) : nullptr;
    if (at != nullptr && at->runs > 0) {
        const GrainTail tailL(state->grainL, n);
        const GrainTail tailR(state->grainR, n);
        resampleRunsReversed(state->grainL, *at, state->stretchL, n);
        resampleRunsReversed(state->grainR, *at, state->stretchR, n);
    } else {
        warpResampleReversed(state, n, p2);
    }

    overlapAddMovingOn(state->outputL, state->stretchL, window, n, h);
    overlapAddMovingOn(state->outputR, state->stretchR, window, n, h);
}
