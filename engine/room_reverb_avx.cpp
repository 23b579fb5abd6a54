// The reverb's groups of four samples in AVX registers. This file alone is compiled for
// AVX, and everything in it stays inside it, so no code of it can stand in for the
// baseline build of a shared function.
#include "engine/room_reverb_step.h"

#include <immintrin.h>

namespace {

struct AvxLanes {
    struct Value {
        __m256d v;
        friend Value operator+(Value x, Value y) { return {_mm256_add_pd(x.v, y.v)}; }
        friend Value operator-(Value x, Value y) { return {_mm256_sub_pd(x.v, y.v)}; }
        friend Value operator*(Value x, Value y) { return {_mm256_mul_pd(x.v, y.v)}; }
    };
    static constexpr int32_t width = 4;
    static Value broadcast(double v) { return {_mm256_set1_pd(v)}; }
    static Value load(const float* p) { return {_mm256_cvtps_pd(_mm_loadu_ps(p))}; }
    static void store(float* p, Value v) { _mm_storeu_ps(p, _mm256_cvtpd_ps(v.v)); }
    static Value toFloat(Value v) { return {_mm256_cvtps_pd(_mm256_cvtpd_ps(v.v))}; }
    static Value negate(Value v) { return {_mm256_xor_pd(v.v, _mm256_set1_pd(-0.0))}; }
};

}  // namespace

int32_t roomReverbGroupsAvx(ReverbOutput output, const float* dryL, const float* dryR,
                            float* outL, float* outR, int32_t count, const int32_t* positions,
                            const ReverbGains& gains, RoomReverb* reverb)
{
    if (output == ReverbOutput::add)
        return runGroups<AvxLanes, TapsReadOnce, ReverbOutput::add>(dryL, dryR, outL, outR, count,
                                                                    positions, gains, reverb);
    return runGroups<AvxLanes, TapsReadOnce, ReverbOutput::overwrite>(dryL, dryR, outL, outR,
                                                                      count, positions, gains,
                                                                      reverb);
}
