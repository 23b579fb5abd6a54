#include "engine/room_reverb.h"

#include "engine/engine_paths.h"
#include "engine/room_reverb_step.h"

#include <algorithm>
#include <cstring>

#include <emmintrin.h>

namespace {

constexpr int32_t kLinePositionsInUse = 24000;

constexpr int32_t kTapMultipliers[kRoomReverbTapCount] = {
    120, 1635, 2564, 4210, 5946, 6879, 8795, 9666, 5144, 5644, 10203, 12020, 5311, 5541, 10903, 11988};

ReverbGains reverbGains(const RoomReverb& reverb)
{
    const float amount = reverb.amount;
    const float wet = amount < 0.5f ? static_cast<float>(2.0 * amount) : 1.0f;
    const float dry = amount < 0.5f ? 1.0f : static_cast<float>(2.0 * (1.0 - amount));
    const float g = reverb.roomSize > 0.95f ? 0.95f : reverb.roomSize;
    const float feedback = static_cast<float>(static_cast<double>(0.9f) * g);
    const float coupling = static_cast<float>(
        1.25 * (static_cast<double>(0.1f) * (1.0 - g) + static_cast<double>(0.225f) * feedback));
    return {static_cast<double>(wet) * 0.75, dry, feedback, coupling};
}

// The write index and the taps all advance by one per sample and wrap after the last
// position in use, each at its own time; between two wraps of any of them every position
// is its start plus the sample's offset, so the samples run in stretches that need no
// wrap test.
int32_t samplesBeforeWrap(const int32_t* positions, int32_t last, int32_t limit)
{
    for (int k = 0; k < kReverbPositionCount; ++k)
        limit = std::min(limit, std::max(last - positions[k] + 1, 1));
    return limit;
}

void advance(int32_t* positions, int32_t last, int32_t by)
{
    for (int k = 0; k < kReverbPositionCount; ++k) {
        positions[k] += by;
        if (positions[k] > last)
            positions[k] = 0;
    }
}

// Distance from position k forward to position j on the ring.
int32_t ahead(const int32_t* positions, int j, int k, int32_t ring)
{
    const int32_t distance = positions[j] - positions[k];
    return distance < 0 ? distance + ring : distance;
}

// How the seventeen positions lie on the ring, which stays so between resizes: how far
// T11 leads T15, T0 leads W and T9 leads T13, and the least distance between any other
// two. The samples of a group of `width` neighbours touch disjoint memory when no two
// positions lie closer than `width`; then, and only then, the group may be computed side
// by side with every tap read once.
struct Spacing {
    int32_t lead;
    int32_t wLead;
    int32_t t13Lead;
    int32_t rest;
    int32_t ring;

    int32_t others() const { return std::min({rest, wLead, t13Lead}); }
    bool apart(int32_t width) const
    {
        return others() >= width && lead >= width && ring - lead >= width;
    }
    // In small rooms the one pair closer than a group's width is mostly T11 just ahead of
    // T15; such groups still run, with T11's writes handed on to T15.
    bool t15Trails(int32_t width) const
    {
        return others() >= width && lead >= 1 && lead < width;
    }
    // In smaller rooms still W trails T0 closely too, and T13 may trail T9; such groups
    // run with all three leaders' writes handed on.
    bool handedOn(int32_t width) const
    {
        return rest >= width && lead >= 1 && wLead >= 1 && t13Lead >= 1;
    }
};

// A resize places the taps in the order of their multipliers, after the write index, and
// all of them moving on in step keeps that order around the ring. So the closest two
// positions are neighbours in it, and so are the closest two once some neighbours are
// left out: any other pair lies at least one other gap between neighbours apart either
// way.
constexpr ReverbSlot kRingOrder[kReverbPositionCount] = {
    ReverbSlot::W,  ReverbSlot::T0,  ReverbSlot::T1,  ReverbSlot::T2,  ReverbSlot::T3,
    ReverbSlot::T8, ReverbSlot::T12, ReverbSlot::T13, ReverbSlot::T9,  ReverbSlot::T4,
    ReverbSlot::T5, ReverbSlot::T6,  ReverbSlot::T7,  ReverbSlot::T10, ReverbSlot::T14,
    ReverbSlot::T15, ReverbSlot::T11};

Spacing spacingOf(const int32_t* positions, int32_t last)
{
    using enum ReverbSlot;
    const int32_t ring = last + 1;
    const auto gap = [positions, ring](ReverbSlot leader, ReverbSlot trailer) {
        return ahead(positions, slotIndex(leader), slotIndex(trailer), ring);
    };
    int32_t rest = ring;
    for (int n = 0; n < kReverbPositionCount; ++n) {
        const ReverbSlot from = kRingOrder[n];
        if (from != T15 && from != W && from != T13)
            rest = std::min(rest, gap(kRingOrder[(n + 1) % kReverbPositionCount], from));
    }
    return {gap(T11, T15), gap(T0, W), gap(T9, T13), rest, ring};
}

// One sample alone, in double arithmetic.
struct OneLane {
    using Value = double;
    static constexpr int32_t width = 1;
    static Value broadcast(double v) { return v; }
    static Value load(const float* p) { return *p; }
    static void store(float* p, Value v) { *p = static_cast<float>(v); }
    static Value toFloat(Value v) { return static_cast<float>(v); }
    static Value negate(Value v) { return -v; }
};

// Two neighbouring samples side by side, each lane rounded exactly as one sample alone.
struct TwoLanes {
    struct Value {
        __m128d v;
        friend Value operator+(Value x, Value y) { return {_mm_add_pd(x.v, y.v)}; }
        friend Value operator-(Value x, Value y) { return {_mm_sub_pd(x.v, y.v)}; }
        friend Value operator*(Value x, Value y) { return {_mm_mul_pd(x.v, y.v)}; }
    };
    static constexpr int32_t width = 2;
    static Value broadcast(double v) { return {_mm_set1_pd(v)}; }
    static Value load(const float* p)
    {
        return {_mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))))};
    }
    static void store(float* p, Value v)
    {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(v.v)));
    }
    // The value as the float it is stored as.
    static Value toFloat(Value v) { return {_mm_cvtps_pd(_mm_cvtpd_ps(v.v))}; }
    static Value negate(Value v) { return {_mm_xor_pd(v.v, _mm_set1_pd(-0.0))}; }
    template <int32_t lead>
    static Value trailing(Value own, Value ahead)
    {
        static_assert(lead == 1, "a pair trails by one sample only");
        return {_mm_unpacklo_pd(own.v, ahead.v)};
    }
};

template <typename Lanes>
using TrailsByOne = TapsReadOnceT15TrailsT11<Lanes, 1>;

// Four neighbouring samples as two independent pairs, which keeps twice as many
// additions in flight.
struct FourLanes {
    struct Value {
        __m128d low;
        __m128d high;
        friend Value operator+(Value x, Value y)
        {
            return {_mm_add_pd(x.low, y.low), _mm_add_pd(x.high, y.high)};
        }
        friend Value operator-(Value x, Value y)
        {
            return {_mm_sub_pd(x.low, y.low), _mm_sub_pd(x.high, y.high)};
        }
        friend Value operator*(Value x, Value y)
        {
            return {_mm_mul_pd(x.low, y.low), _mm_mul_pd(x.high, y.high)};
        }
    };
    static constexpr int32_t width = 4;
    static Value broadcast(double v) { return {_mm_set1_pd(v), _mm_set1_pd(v)}; }
    static Value load(const float* p)
    {
        const __m128 four = _mm_loadu_ps(p);
        return {_mm_cvtps_pd(four), _mm_cvtps_pd(_mm_movehl_ps(four, four))};
    }
    static void store(float* p, Value v)
    {
        _mm_storeu_ps(p, _mm_movelh_ps(_mm_cvtpd_ps(v.low), _mm_cvtpd_ps(v.high)));
    }
    static Value toFloat(Value v)
    {
        return {_mm_cvtps_pd(_mm_cvtpd_ps(v.low)), _mm_cvtps_pd(_mm_cvtpd_ps(v.high))};
    }
    static Value negate(Value v)
    {
        const __m128d sign = _mm_set1_pd(-0.0);
        return {_mm_xor_pd(v.low, sign), _mm_xor_pd(v.high, sign)};
    }
};

// Positions shifted on by `by` samples, inside a stretch that does not wrap.
struct Shifted {
    int32_t positions[kReverbPositionCount];
    Shifted(const int32_t* from, int32_t by)
    {
        for (int k = 0; k < kReverbPositionCount; ++k)
            positions[k] = from[k] + by;
    }
};

constexpr int32_t kAvx512Width = 8;

// A stretch of samples: in groups as wide as the ring and the paths allow, each narrower
// kind of group taking over where the wider one left off, the rest one by one.
template <ReverbOutput output>
void runStretch(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                const int32_t* positions, const ReverbGains& gains, const Spacing& spacing,
                const WarpEnginePaths& paths, RoomReverb* reverb)
{
    int32_t done = 0;
    const auto fits = [&](int32_t width) {
        return paths.widestReverbGroup >= width && count - done >= width;
    };
    const auto next = [&](auto groups) {
        const Shifted at(positions, done);
        done += groups(dryL + done, dryR + done, outL + done, outR + done, count - done,
                       at.positions);
    };
#if WARPFX_ENGINE_AVX
    if (fits(kAvx512Width) && spacing.apart(kAvx512Width))
        next([&](auto... part) { return roomReverbGroupsAvx512(output, part..., gains, reverb); });
    else if (fits(kAvx512Width) && spacing.t15Trails(kAvx512Width))
        next([&](auto... part) {
            return roomReverbGroupsAvx512T15TrailsT11(output, part..., gains, reverb);
        });
    else if (fits(kAvx512Width) && spacing.handedOn(kAvx512Width))
        next([&](auto... part) {
            return roomReverbGroupsAvx512HandedOn(output, part..., gains, reverb);
        });
#endif
    if (fits(FourLanes::width) && spacing.apart(FourLanes::width)) {
#if WARPFX_ENGINE_AVX
        if (paths.avx)
            next([&](auto... part) { return roomReverbGroupsAvx(output, part..., gains, reverb); });
        else
#endif
            next([&](auto... part) {
                return runGroups<FourLanes, TapsReadOnce, output>(part..., gains, reverb);
            });
    }
#if WARPFX_ENGINE_AVX
    else if (fits(FourLanes::width) && paths.widestReverbGroup >= kAvx512Width &&
             spacing.handedOn(FourLanes::width))
        next([&](auto... part) {
            return roomReverbFoursAvx512HandedOn(output, part..., gains, reverb);
        });
    else if (fits(FourLanes::width) && paths.avx && spacing.t15Trails(FourLanes::width))
        next([&](auto... part) {
            return roomReverbGroupsAvxT15TrailsT11(spacing.lead, output, part..., gains, reverb);
        });
#endif
    if (fits(TwoLanes::width) && spacing.apart(TwoLanes::width))
        next([&](auto... part) {
            return runGroups<TwoLanes, TapsReadOnce, output>(part..., gains, reverb);
        });
    else if (fits(TwoLanes::width) && spacing.t15Trails(TwoLanes::width))
        next([&](auto... part) {
            return runGroups<TwoLanes, TrailsByOne, output>(part..., gains, reverb);
        });
    if (done < count)
        next([&](auto... part) {
            return runGroups<OneLane, TapsReadEachTime, output>(part..., gains, reverb);
        });
}

template <ReverbOutput output>
void run(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
         RoomReverb* reverb)
{
    if (reverb->initialised == 0 || count <= 0)
        return;
    const ReverbGains gains = reverbGains(*reverb);
    const int32_t last = reverb->length;
    int32_t positions[kReverbPositionCount];
    positions[0] = reverb->writeIndex;
    std::copy(reverb->taps, reverb->taps + kRoomReverbTapCount, positions + 1);

    const WarpEnginePaths paths = warpEnginePathsInUse();
    const Spacing spacing = spacingOf(positions, last);
    for (int32_t done = 0; done < count;) {
        const int32_t stretch = samplesBeforeWrap(positions, last, count - done);
        runStretch<output>(dryL + done, dryR + done, outL + done, outR + done, stretch, positions,
                           gains, spacing, paths, reverb);
        advance(positions, last, stretch);
        done += stretch;
    }

    reverb->writeIndex = positions[0];
    std::copy(positions + 1, positions + kReverbPositionCount, reverb->taps);
}

}  // namespace

void roomReverbSetup(float amount, float roomSize, RoomReverb* reverb)
{
    reverb->amount = amount;
    if (reverb->initialised == 1 && roomSize == reverb->roomSize)
        return;
    reverb->roomSize = roomSize;
    roomReverbResize(reverb);
    reverb->initialised = 1;
}

void roomReverbResize(RoomReverb* reverb)
{
    const int32_t last = static_cast<int32_t>(static_cast<double>(reverb->roomSize) * 22000 + 422 - 1);
    reverb->length = last;
    reverb->writeIndex = 1;
    const double spacing = last * (1.0 / 13400);
    for (int k = 0; k < kRoomReverbTapCount; ++k)
        reverb->taps[k] = static_cast<int32_t>(spacing * kTapMultipliers[k]);
    std::memset(reverb->lineA, 0, sizeof(float) * kLinePositionsInUse);
    std::memset(reverb->lineB, 0, sizeof(float) * kLinePositionsInUse);
}

void roomReverbTick(float dryL, float dryR, float* outL, float* outR, RoomReverb* reverb)
{
    run<ReverbOutput::add>(&dryL, &dryR, outL, outR, 1, reverb);
}

void roomReverbBlock(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                     RoomReverb* reverb)
{
    run<ReverbOutput::overwrite>(dryL, dryR, outL, outR, count, reverb);
}

void roomReverbBlockAdd(const float* dryL, const float* dryR, float* outL, float* outR,
                        int32_t count, RoomReverb* reverb)
{
    run<ReverbOutput::add>(dryL, dryR, outL, outR, count, reverb);
}
