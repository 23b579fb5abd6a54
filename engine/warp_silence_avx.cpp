// The scan for silent input in AVX registers. This file alone is compiled for AVX, and
// everything in it stays inside it.
#include "engine/warp_silence_avx.h"

#include <immintrin.h>

int32_t warpSilentLeadAvx(const float* inL, const float* inR, int32_t count)
{
    // Thirty-two samples of both channels at a time; AVX has no integer compare on its
    // wide registers, but a test of the bits needs none.
    constexpr int32_t kGroup = 32;
    int32_t i = 0;
    for (; i + kGroup <= count; i += kGroup) {
        __m256 bits = _mm256_or_ps(_mm256_loadu_ps(inL + i), _mm256_loadu_ps(inR + i));
        for (int32_t k = 8; k < kGroup; k += 8) {
            bits = _mm256_or_ps(bits, _mm256_loadu_ps(inL + i + k));
            bits = _mm256_or_ps(bits, _mm256_loadu_ps(inR + i + k));
        }
        const __m256i all = _mm256_castps_si256(bits);
        if (_mm256_testz_si256(all, all) == 0)
            break;
    }
    return i;
}
