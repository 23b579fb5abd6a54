// The reverb's groups of eight samples in AVX-512 registers. Like the AVX file, this one
// alone is compiled for its instruction set, and everything in it stays inside it. Its
// thirty-two registers hold all the values a group reads, where sixteen made the four-lane
// loop spill and reload them.
#include "engine/room_reverb_step.h"

#include <immintrin.h>

namespace {

// The taps for T15 trailing T11 by lead samples, as a template of the lanes alone.
template <int32_t lead>
struct TrailsBy {
    template <typename Lanes>
    using Taps = TapsReadOnceT15TrailsT11<Lanes, lead>;
};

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
    template <int32_t lead>
    static Value trailing(Value own, Value ahead)
    {
        // ahead moved up by lead lanes, own's first lanes below it.
        const __m512i both = _mm512_castpd_si512(ahead.v);
        const __m512d up = _mm512_castsi512_pd(_mm512_alignr_epi64(both, both, width - lead));
        return {_mm512_mask_blend_pd((1u << lead) - 1, up, own.v)};
    }
};

template <int32_t lead>
int32_t trailingGroups(ReverbOutput output, const float* dryL, const float* dryR, float* outL,
                       float* outR, int32_t count, const int32_t* positions,
                       const ReverbGains& gains, RoomReverb* reverb)
{
    using Lanes = Avx512Lanes;
    if (output == ReverbOutput::add)
        return runGroups<Lanes, TrailsBy<lead>::template Taps, ReverbOutput::add>(
            dryL, dryR, outL, outR, count, positions, gains, reverb);
    return runGroups<Lanes, TrailsBy<lead>::template Taps, ReverbOutput::overwrite>(
        dryL, dryR, outL, outR, count, positions, gains, reverb);
}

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

int32_t roomReverbGroupsAvx512T15TrailsT11(int32_t lead, ReverbOutput output, const float* dryL,
                                           const float* dryR, float* outL, float* outR,
                                           int32_t count, const int32_t* positions,
                                           const ReverbGains& gains, RoomReverb* reverb)
{
    switch (lead) {
    case 1: return trailingGroups<1>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    case 2: return trailingGroups<2>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    case 3: return trailingGroups<3>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    case 4: return trailingGroups<4>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    case 5: return trailingGroups<5>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    case 6: return trailingGroups<6>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    default:
        return trailingGroups<7>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    }
}
