// The reverb's groups of eight samples in AVX-512 registers, and its groups of four in the
// smallest rooms. Like the AVX file, this one alone is compiled for its instruction set,
// and everything in it stays inside it. Its thirty-two registers hold all the values a
// group reads, where sixteen made the four-lane loop spill and reload them.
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

// Four neighbouring samples in AVX-512's 256-bit registers, which also permute two
// vectors by indices known only at run time.
struct Avx512FourLanes {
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
    // own's first lead lanes, then ahead's first ones; own alone for a lead outside 1..3.
    static Value trailing(Value own, Value ahead, int32_t lead)
    {
        alignas(32) static constexpr long long kPicks[width][width] = {
            {0, 1, 2, 3}, {0, 4, 5, 6}, {0, 1, 4, 5}, {0, 1, 2, 4}};
        const int32_t row = lead >= 1 && lead < width ? lead : 0;
        const __m256i picks = _mm256_load_si256(reinterpret_cast<const __m256i*>(kPicks[row]));
        return {_mm256_permutex2var_pd(own.v, picks, ahead.v)};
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
    using Trailing = int32_t (*)(ReverbOutput, const float*, const float*, float*, float*,
                                 int32_t, const int32_t*, const ReverbGains&, RoomReverb*);
    static constexpr Trailing kByLead[] = {trailingGroups<1>, trailingGroups<2>,
                                           trailingGroups<3>, trailingGroups<4>,
                                           trailingGroups<5>, trailingGroups<6>,
                                           trailingGroups<7>};
    return kByLead[lead - 1](output, dryL, dryR, outL, outR, count, positions, gains, reverb);
}

int32_t roomReverbGroupsAvx512HandedOn(ReverbOutput output, const float* dryL,
                                       const float* dryR, float* outL, float* outR,
                                       int32_t count, const int32_t* positions,
                                       const ReverbGains& gains, RoomReverb* reverb)
{
    using Lanes = Avx512FourLanes;
    if (output == ReverbOutput::add)
        return runGroups<Lanes, TapsReadOnceHandedOn, ReverbOutput::add>(
            dryL, dryR, outL, outR, count, positions, gains, reverb);
    return runGroups<Lanes, TapsReadOnceHandedOn, ReverbOutput::overwrite>(
        dryL, dryR, outL, outR, count, positions, gains, reverb);
}
