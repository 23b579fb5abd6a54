// The reverb's groups of four samples in AVX registers. This file alone is compiled for
// AVX, and everything in it stays inside it, so no code of it can stand in for the
// baseline build of a shared function.
#include "engine/room_reverb_step.h"

#include <immintrin.h>

namespace {

// Arithmetic on four doubles at a time, handed to a shared group loop as a template argument.
// Samples enter as floats, are widened exactly, and are rounded back to single precision on store.
// Two entry points run that loop: one with a fixed tap policy, the other choosing among three by a
// lead known only at run time.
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
    // Rounds each lane to single precision but keeps it as a double, so later arithmetic sees the
    // value a store and reload would give.
    static Value toFloat(Value v) { return {_mm256_cvtps_pd(_mm256_cvtpd_ps(v.v))}; }
    // Flips the sign bit instead of subtracting from zero: +0 must become -0, where 0 - (+0) would
    // give +0.
    static Value negate(Value v) { return {_mm256_xor_pd(v.v, _mm256_set1_pd(-0.0))}; }
    // Gives own's first lead lanes, then ahead's from lane 0 on: lead 1 yields own0, ahead0,
    // ahead1, ahead2. Any lead but 1 or 2 is handled as 3.
    template <int32_t lead>
    static Value trailing(Value own, Value ahead)
    {
        // ahead's low half moved up: its lanes 0 and 1 in lanes 2 and 3.
        const __m256d up = _mm256_permute2f128_pd(ahead.v, ahead.v, 0x08);
        if constexpr (lead == 1)
            return {_mm256_blend_pd(_mm256_shuffle_pd(up, ahead.v, 0b0100), own.v, 0b0001)};
        else if constexpr (lead == 2)
            return {_mm256_blend_pd(up, own.v, 0b0011)};
        else
            return {_mm256_blend_pd(_mm256_permute_pd(up, 0b0000), own.v, 0b0111)};
    }
};

// These aliases fix the lead, leaving the one-parameter template that groups accepts.
template <typename Lanes>
using TrailsByOne = TapsReadOnceT15TrailsT11<Lanes, 1>;
template <typename Lanes>
using TrailsByTwo = TapsReadOnceT15TrailsT11<Lanes, 2>;
template <typename Lanes>
using TrailsByThree = TapsReadOnceT15TrailsT11<Lanes, 3>;

template <template <typename> class Taps>
constexpr auto groups = runGroupsFor<AvxLanes, Taps>;

}  // namespace

int32_t roomReverbGroupsAvx(ReverbOutput output, const float* dryL, const float* dryR,
                            float* outL, float* outR, int32_t count, const int32_t* positions,
                            const ReverbGains& gains, RoomReverb* reverb)
{
    return groups<TapsReadOnce>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
}

int32_t roomReverbGroupsAvxT15TrailsT11(int32_t lead, ReverbOutput output, const float* dryL,
                                        const float* dryR, float* outL, float* outR,
                                        int32_t count, const int32_t* positions,
                                        const ReverbGains& gains, RoomReverb* reverb)
{
    // Blend and shuffle masks must be compile-time constants, so the run-time lead selects an
    // instantiation here.
    if (lead == 1)
        return groups<TrailsByOne>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    if (lead == 2)
        return groups<TrailsByTwo>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
    // Every other lead lands here, so callers must pass 1, 2 or 3.
    return groups<TrailsByThree>(output, dryL, dryR, outL, outR, count, positions, gains, reverb);
}
