// The reverb's groups of eight samples in AVX-512 registers. Like the AVX file, this one
// alone is compiled for its instruction set, and everything in it stays inside it. Its
// thirty-two registers hold all the values a group reads, where sixteen made the four-lane
// loop spill and reload them.
#include "engine/room_reverb_step.h"

#include <immintrin.h>

namespace {

struct Avx512Lanes {
    struct Value {
        __m512d v;
        friend Value operator+(Value x, Value y) { return {_mm512_add_pd(x.v, y.v)}; }
        friend Value operator-(Value x, Value y) { return {_mm512_sub_pd(x.v, y.v)}; }
        friend Value operator*(Value x, Value y) { return {_mm512_mul_pd(x.v, y.v)}; }
    };
    static constexpr int32_t width = 8;
    static Value broadcast(double v) { return {_mm512_set1_pd(v)}; }
    static Value load(const float* p) { return {_mm512_cvtps_pd(_mm256_loadu_ps(p))}; }
    static void store(float* p, Value v) { _mm256_storeu_ps(p, _mm512_cvtpd_ps(v.v)); }
    static Value toFloat(Value v) { return {_mm512_cvtps_pd(_mm512_cvtpd_ps(v.v))}; }
    static Value negate(Value v)
    {
        const __m512i sign = _mm512_set1_epi64(static_cast<long long>(0x8000000000000000ull));
        return {_mm512_castsi512_pd(_mm512_xor_si512(_mm512_castpd_si512(v.v), sign))};
    }
};

}  // namespace

int32_t roomReverbGroupsAvx512(ReverbOutput output, const float* dryL, const float* dryR,
                               float* outL, float* outR, int32_t count, const int32_t* positions,
                               const ReverbGains& gains, RoomReverb* reverb)
{
    if (output == ReverbOutput::add)
        return runGroups<Avx512Lanes, TapsReadOnce, ReverbOutput::add>(dryL, dryR, outL, outR,
                                                                       count, positions, gains,
                                                                       reverb);
    return runGroups<Avx512Lanes, TapsReadOnce, ReverbOutput::overwrite>(dryL, dryR, outL, outR,
                                                                         count, positions, gains,
                                                                         reverb);
}
