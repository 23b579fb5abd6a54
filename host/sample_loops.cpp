/*
 * Moves samples between interleaved frames and one buffer per channel, and measures or cleans
 * sample values. With SSE2 the stereo loops and the measure work in groups of four, and a plain
 * loop finishes the zero to three left over; without it the plain loop does everything. The
 * functions share no state, and the caller provides buffers of full length, which need no special
 * alignment.
 */
#include "host/sample_loops.h"

#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void copyChannelOut(const float* interleaved, int channels, int channel, float* samples, int64_t frames) {
    // For channel 1 of a stereo file this reads elements 1, 3, 5 and so on.
    const float* from = interleaved + channel;
    for (int64_t i = 0; i < frames; ++i, from += channels) samples[i] = *from;
}

void copyChannelIn(const float* samples, float* interleaved, int channels, int channel, int64_t frames) {
    float* to = interleaved + channel;
    for (int64_t i = 0; i < frames; ++i, to += channels) *to = samples[i];
}

void splitStereo(const float* interleaved, float* left, float* right, int64_t frames) {
    int64_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= frames; i += 4) {
        const __m128 first = _mm_loadu_ps(interleaved + 2 * i);       // l0 r0 l1 r1
        const __m128 second = _mm_loadu_ps(interleaved + 2 * i + 4);  // l2 r2 l3 r3
        // Lanes 0 and 2 of both vectors give l0 l1 l2 l3; the odd lanes below give the right
        // channel.
        _mm_storeu_ps(left + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)));
        _mm_storeu_ps(right + i, _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1)));
    }
#endif
    for (; i < frames; ++i) {
        left[i] = interleaved[2 * i];
        right[i] = interleaved[2 * i + 1];
    }
}

void mergeStereo(const float* left, const float* right, float* interleaved, int64_t frames) {
    int64_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= frames; i += 4) {
        const __m128 l = _mm_loadu_ps(left + i);
        const __m128 r = _mm_loadu_ps(right + i);
        // The low halves interleave to l0 r0 l1 r1, the high halves to l2 r2 l3 r3.
        _mm_storeu_ps(interleaved + 2 * i, _mm_unpacklo_ps(l, r));
        _mm_storeu_ps(interleaved + 2 * i + 4, _mm_unpackhi_ps(l, r));
    }
#endif
    for (; i < frames; ++i) {
        interleaved[2 * i] = left[i];
        interleaved[2 * i + 1] = right[i];
    }
}

int64_t measureSamples(const float* samples, int64_t count, float& peak) {
    constexpr float kLargest = std::numeric_limits<float>::max();
    int64_t nonFinite = 0;
    int64_t i = 0;
    // Starting from the caller's value lets one peak be carried over successive blocks.
    float largest = peak;
#if defined(__SSE2__)
    // Clearing the sign bit leaves the absolute value.
    const __m128 magnitudeBits = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 limit = _mm_set1_ps(kLargest);
    __m128 peaks = _mm_set1_ps(largest);
    for (; i + 4 <= count; i += 4) {
        const __m128 magnitude = _mm_and_ps(_mm_loadu_ps(samples + i), magnitudeBits);
        // All ones where finite: the comparison is false for NaN as well as infinity.
        const __m128 finite = _mm_cmple_ps(magnitude, limit);
        // The mask turns non-finite lanes into 0, so they cannot raise the peak.
        peaks = _mm_max_ps(peaks, _mm_and_ps(magnitude, finite));
        const int finiteLanes = _mm_movemask_ps(finite);
        // With one NaN among four samples, three mask bits are set and 1 is added.
        if (finiteLanes != 0xf) nonFinite += 4 - __builtin_popcount(static_cast<unsigned>(finiteLanes));
    }
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, peaks);
    for (const float lane : lanes) largest = lane > largest ? lane : largest;
#endif
    for (; i < count; ++i) {
        const float magnitude = std::fabs(samples[i]);
        if (magnitude <= kLargest)
            largest = magnitude > largest ? magnitude : largest;
        else
            ++nonFinite;
    }
    peak = largest;
    return nonFinite;
}

void zeroNonFinite(float* samples, int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
        if (!std::isfinite(samples[i])) samples[i] = 0.0f;
    }
}
