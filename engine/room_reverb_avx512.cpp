// The reverb's groups of eight samples in AVX-512 registers, and its groups of four in the
// smallest rooms. Like the AVX file, this one alone is compiled for its instruction set,
// and everything in it stays inside it. Its thirty-two registers hold all the values a
// group reads, where sixteen made the four-lane loop spill and reload them.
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
    // own's first lead lanes, then ahead's first ones; own alone for a lead outside 1..7.
    static Value trailing(Value own, Value ahead, int32_t lead)
    {
        const int32_t kept = lead >= 1 && lead < width ? lead : width;
        const __m512i lanes = _mm512_set_epi64(7, 6, 5, 4, 3, 2, 1, 0);
        const __mmask8 owned = _mm512_cmplt_epi64_mask(lanes, _mm512_set1_epi64(kept));
        const __m512i moved = _mm512_add_epi64(lanes, _mm512_set1_epi64(width - kept));
        const __m512i picks = _mm512_mask_blend_epi64(owned, moved, lanes);
        return {_mm512_permutex2var_pd(own.v, picks, ahead.v)};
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
        const int32_t kept = lead >= 1 && lead < width ? lead : width;
        const __m256i lanes = _mm256_set_epi64x(3, 2, 1, 0);
        const __mmask8 owned = _mm256_cmplt_epi64_mask(lanes, _mm256_set1_epi64x(kept));
        const __m256i moved = _mm256_add_epi64(lanes, _mm256_set1_epi64x(width - kept));
        const __m256i picks = _mm256_mask_blend_epi64(owned, moved, lanes);
        return {_mm256_permutex2var_pd(own.v, picks, ahead.v)};
    }
};

template <typename Lanes, template <typename> class Taps>
constexpr auto groups = runGroupsFor<Lanes, Taps>;

}  // namespace

int32_t roomReverbGroupsAvx512(ReverbOutput output, const float* dryL, const float* dryR,
                               float* outL, float* outR, int32_t count, const int32_t* positions,
                               const ReverbGains& gains, RoomReverb* reverb)
{
    return groups<Avx512Lanes, TapsReadOnce>(output, dryL, dryR, outL, outR, count, positions,
                                             gains, reverb);
}

int32_t roomReverbGroupsAvx512T15TrailsT11(ReverbOutput output, const float* dryL,
                                           const float* dryR, float* outL, float* outR,
                                           int32_t count, const int32_t* positions,
                                           const ReverbGains& gains, RoomReverb* reverb)
{
    return groups<Avx512Lanes, TapsT15HandedOn>(output, dryL, dryR, outL, outR, count,
                                                positions, gains, reverb);
}

int32_t roomReverbGroupsAvx512HandedOn(ReverbOutput output, const float* dryL,
                                       const float* dryR, float* outL, float* outR,
                                       int32_t count, const int32_t* positions,
                                       const ReverbGains& gains, RoomReverb* reverb)
{
    return groups<Avx512Lanes, TapsThreeHandedOn>(output, dryL, dryR, outL, outR, count,
                                                  positions, gains, reverb);
}

int32_t roomReverbFoursAvx512HandedOn(ReverbOutput output, const float* dryL,
                                      const float* dryR, float* outL, float* outR,
                                      int32_t count, const int32_t* positions,
                                      const ReverbGains& gains, RoomReverb* reverb)
{
    return groups<Avx512FourLanes, TapsThreeHandedOn>(output, dryL, dryR, outL, outR, count,
                                                      positions, gains, reverb);
}
