// The signs over silence sixty-four samples at a time in AVX registers. This file alone
// is compiled for AVX, and everything in it stays inside it.
#include "engine/room_reverb_signs_step.h"

#include <immintrin.h>

namespace {

// Thirty-two neighbouring signs; AVX has the bitwise operations on its floating-point
// registers, which serve for bytes as well.
struct ThirtyTwoBytes {
    static constexpr int32_t bytes = 32;
    static __m256 load(const uint8_t* p) { return _mm256_loadu_ps(reinterpret_cast<const float*>(p)); }
    static void store(uint8_t* p, __m256 v) { _mm256_storeu_ps(reinterpret_cast<float*>(p), v); }
    static void subtract(uint8_t* x, const uint8_t* y) { store(x, _mm256_andnot_ps(load(y), load(x))); }
    static void setPositive(uint8_t* x) { store(x, _mm256_setzero_ps()); }
    static void setNegative(uint8_t* x) { store(x, _mm256_castsi256_ps(_mm256_set1_epi8(1))); }
    static void subtractWhere(uint8_t* x, const uint8_t* y, const uint8_t* m)
    {
        store(x, _mm256_andnot_ps(_mm256_and_ps(load(y), load(m)), load(x)));
    }
    static void setPositiveWhere(uint8_t* x, const uint8_t* m) { store(x, _mm256_andnot_ps(load(m), load(x))); }
    static void setNegativeWhere(uint8_t* x, const uint8_t* m) { store(x, _mm256_or_ps(load(x), load(m))); }
};

}  // namespace

void roomReverbSigns64Avx(const int32_t* p, int32_t stretch, uint32_t slots, RoomReverbSigns* signs)
{
    signGroups<ThirtyTwoBytes, 64>(p, stretch, slots, signs);
}
