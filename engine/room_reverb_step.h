// One sample of the room reverb, written once for any number of neighbouring samples side
// by side (the lanes), and the two ways of reading the lines at the taps. Internal to
// engine/; each instruction set's build of the group loop includes it.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/room_reverb.h"

enum class ReverbOutput { overwrite, add };

// Mixing and loop gains, derived from the amount and the room size alone; the values are
// single-precision quantities, held as doubles for the arithmetic.
struct ReverbGains {
    double wetThreeQuarters;  // wet x 0.75: both products are exact, so either order agrees
    double dry;
    double feedback;
    double coupling;
};

// Where a sample reads and writes the lines: the write index and the sixteen taps, in the
// order of the positions arrays.
enum class ReverbSlot { W, T0, T1, T2, T3, T4, T5, T6, T7, T8, T9, T10, T11, T12, T13, T14, T15 };
constexpr int kReverbPositionCount = kRoomReverbTapCount + 1;
constexpr int slotIndex(ReverbSlot slot) { return static_cast<int>(slot); }

// Lanes supplies Value (one number per lane, a double in its arithmetic), width, and
// broadcast, load and store of `width` neighbouring floats, toFloat (each lane rounded to
// the float it is stored as) and negate.

// Reads each value from the line at the moment it is needed, so that positions that
// meet see each other's writes: right for any positions, one sample at a time.
template <typename Lanes>
class TapsReadEachTime {
public:
    using V = typename Lanes::Value;
    TapsReadEachTime(float* a, float* b, const int32_t* positions) : a_(a), b_(b), at_(positions) {}
    V A(ReverbSlot slot) const { return Lanes::load(a_ + at_[slotIndex(slot)]); }
    V B(ReverbSlot slot) const { return Lanes::load(b_ + at_[slotIndex(slot)]); }
    V setA(ReverbSlot slot, V value) { return store(a_ + at_[slotIndex(slot)], value); }
    V setB(ReverbSlot slot, V value) { return store(b_ + at_[slotIndex(slot)], value); }

private:
    static V store(float* p, V value)
    {
        Lanes::store(p, value);
        return Lanes::load(p);
    }
    float* a_;
    float* b_;
    const int32_t* at_;
};

// Reads every position once per group of samples and keeps what is written there. Right
// only when no two positions lie closer than the group's width on the ring (see
// positionsApart), so that no write lands where another position of the group reads.
template <typename Lanes>
class TapsReadOnce {
public:
    using V = typename Lanes::Value;
    TapsReadOnce(float* a, float* b, const int32_t* positions) : a_(a), b_(b), at_(positions)
    {
        for (int k = 0; k < kReverbPositionCount; ++k) {
            valuesA_[k] = Lanes::load(a + positions[k]);
            valuesB_[k] = Lanes::load(b + positions[k]);
        }
    }
    V A(ReverbSlot slot) const { return valuesA_[slotIndex(slot)]; }
    V B(ReverbSlot slot) const { return valuesB_[slotIndex(slot)]; }
    V setA(ReverbSlot slot, V value)
    {
        return valuesA_[slotIndex(slot)] = store(a_ + at_[slotIndex(slot)], value);
    }
    V setB(ReverbSlot slot, V value)
    {
        return valuesB_[slotIndex(slot)] = store(b_ + at_[slotIndex(slot)], value);
    }

protected:
    V valuesA_[kReverbPositionCount];
    V valuesB_[kReverbPositionCount];

private:
    static V store(float* p, V value)
    {
        Lanes::store(p, value);
        return Lanes::toFloat(value);
    }
    float* a_;
    float* b_;
    const int32_t* at_;
};

// TapsReadOnce for the small rooms, where T15 trails T11 in line A by `lead` samples, fewer
// than the group's width, and every other pair of positions lies apart. The later lanes of
// T15 then read what the earlier lanes of T11 write in the same group: T11's coupling
// depends only on values as they were at the start of its sample, so it is formed ahead
// and handed on. Its stores land before T15's, which sequentially come later and win.
// Lanes adds trailing<lead>(own, ahead): own's first `lead` lanes, then ahead's first ones.
template <typename Lanes, int32_t lead>
class TapsReadOnceT15TrailsT11 : public TapsReadOnce<Lanes> {
public:
    using V = typename Lanes::Value;
    TapsReadOnceT15TrailsT11(float* a, float* b, const int32_t* positions, double coupling)
        : TapsReadOnce<Lanes>(a, b, positions)
    {
        using enum ReverbSlot;
        const V a11 = Lanes::toFloat(this->A(T11) - Lanes::broadcast(coupling) * this->B(T8));
        this->valuesA_[slotIndex(T15)] = Lanes::template trailing<lead>(this->A(T15), a11);
    }
};

// TapsReadOnce for the small rooms, where T15 trails T11 in line A and, with wAndT13, W
// trails T0 in line B and T13 trails T9 in line A, each by fewer samples than the group's
// width or not, and every other pair of positions lies apart. Each leader's write depends
// only on values as they were at the start of its sample, so it is formed ahead and handed
// on to the trailer's later lanes. W's stores wait for T0's, which the step makes after
// W's: sequentially W comes to the positions T0 has just written, and its writes win.
// Lanes adds trailing(own, ahead, lead) for a lead known only at run time.
template <typename Lanes, bool wAndT13>
class TapsReadOnceHandedOn : public TapsReadOnce<Lanes> {
public:
    using V = typename Lanes::Value;
    TapsReadOnceHandedOn(float* a, float* b, const int32_t* positions, double coupling)
        : TapsReadOnce<Lanes>(a, b, positions), w_(b + positions[slotIndex(ReverbSlot::W)])
    {
        using enum ReverbSlot;
        const auto lead = [positions](ReverbSlot leader, ReverbSlot trailer) {
            return positions[slotIndex(leader)] - positions[slotIndex(trailer)];
        };
        const V k2 = Lanes::broadcast(coupling);
        const V a11 = Lanes::toFloat(this->A(T11) - k2 * this->B(T8));
        this->valuesA_[slotIndex(T15)] = Lanes::trailing(this->A(T15), a11, lead(T11, T15));
        if constexpr (wAndT13) {
            const V b10 = Lanes::toFloat(this->B(T10) - k2 * this->A(T9));
            const V a9 = Lanes::toFloat(this->A(T9) + k2 * b10);
            const V a3 = Lanes::toFloat(this->A(T3) - k2 * this->B(T0));
            const V b0 = Lanes::toFloat(this->B(T0) + k2 * a3);
            this->valuesA_[slotIndex(T13)] = Lanes::trailing(this->A(T13), a9, lead(T9, T13));
            this->valuesB_[slotIndex(W)] = Lanes::trailing(this->B(W), b0, lead(T0, W));
        }
    }
    V setB(ReverbSlot slot, V value)
    {
        if constexpr (wAndT13) {
            if (slot == ReverbSlot::W) {
                heldW_ = value;
                return Lanes::toFloat(value);
            }
        }
        const V stored = TapsReadOnce<Lanes>::setB(slot, value);
        if (wAndT13 && slot == ReverbSlot::T0)
            Lanes::store(w_, heldW_);
        return stored;
    }

private:
    float* w_;
    V heldW_{};
};

template <typename Lanes>
using TapsT15HandedOn = TapsReadOnceHandedOn<Lanes, false>;
template <typename Lanes>
using TapsThreeHandedOn = TapsReadOnceHandedOn<Lanes, true>;

// The reverb for the dry inputs xL and xR: the left result reads line A at its taps, the
// right result line B at its own, with different signs; then the write into both lines
// through the feedback, and the sixteen couplings in their order, each using the values
// the ones before it left. The sums, products and stores round as single-precision
// quantities in double arithmetic. Always inlined, so that the values read stay in
// registers.
template <typename Lanes, typename Taps>
[[gnu::always_inline]] inline void reverbStep(Taps& line, typename Lanes::Value xL, typename Lanes::Value xR,
                const ReverbGains& gains, typename Lanes::Value* left, typename Lanes::Value* right)
{
    using V = typename Lanes::Value;
    using enum ReverbSlot;
    const auto c = [](float coefficient) { return Lanes::broadcast(coefficient); };
    const auto A = [&line](ReverbSlot slot) { return line.A(slot); };
    const auto B = [&line](ReverbSlot slot) { return line.B(slot); };

    const V sb = Lanes::toFloat(c(0.0125f) * B(T0) + c(0.05f) * B(T2) + c(0.25f) * B(T6) +
                                c(0.15f) * B(T4) +
                                (c(0.35f) * B(T9) - c(0.325f) * B(T8) - c(0.375f) * B(T10)) +
                                c(0.4f) * B(T11) + c(0.15f) * B(T12) + c(0.2f) * B(T13) +
                                c(0.25f) * B(T14) + c(0.3f) * B(T15));
    const V sa = Lanes::toFloat(c(0.025f) * A(T1) + c(0.1f) * A(T3) + c(0.3f) * A(T7) +
                                c(0.2f) * A(T5) + (c(0.325f) * A(T8) - c(0.35f) * A(T9)) +
                                c(0.4f) * A(T11) + c(0.375f) * A(T10) + c(0.15f) * A(T12) +
                                c(0.2f) * A(T13) + c(0.25f) * A(T14) + c(0.3f) * A(T15));
    const V wet = Lanes::broadcast(gains.wetThreeQuarters);
    const V dry = Lanes::broadcast(gains.dry);
    *left = Lanes::toFloat(sa * wet + dry * xL);
    *right = Lanes::toFloat(sb * wet + dry * xR);

    const V k = Lanes::broadcast(gains.feedback);
    line.setA(W, Lanes::negate(xL + k * A(W)));
    line.setB(W, Lanes::negate(xR + k * B(W)));

    const V k2 = Lanes::broadcast(gains.coupling);
    const V a3 = line.setA(T3, A(T3) - k2 * B(T0));
    line.setB(T0, B(T0) + k2 * a3);
    const V b2 = line.setB(T2, B(T2) - k2 * A(T1));
    line.setA(T1, A(T1) + k2 * b2);
    const V a7 = line.setA(T7, A(T7) - k2 * B(T4));
    line.setB(T4, B(T4) + k2 * a7);
    const V b6 = line.setB(T6, B(T6) - k2 * A(T5));
    line.setA(T5, A(T5) + k2 * b6);
    const V a11 = line.setA(T11, A(T11) - k2 * B(T8));
    line.setB(T8, B(T8) + k2 * a11);
    const V b10 = line.setB(T10, B(T10) - k2 * A(T9));
    line.setA(T9, A(T9) + k2 * b10);
    const V a15 = line.setA(T15, A(T15) - k2 * B(T12));
    line.setB(T12, B(T12) + k2 * a15);
    const V b14 = line.setB(T14, B(T14) - k2 * A(T13));
    line.setA(T13, A(T13) + k2 * b14);
}

// The taps of one group; those for the small rooms also need the coupling gain.
template <typename Taps>
Taps makeTaps(float* a, float* b, const int32_t* positions, const ReverbGains& gains)
{
    if constexpr (std::is_constructible_v<Taps, float*, float*, const int32_t*, double>)
        return Taps(a, b, positions, gains.coupling);
    else
        return Taps(a, b, positions);
}

// As many whole groups of Lanes::width samples as count holds, from the positions given
// for the first sample of the stretch, which must not wrap within it. Returns how many
// samples it did.
template <typename Lanes, template <typename> class Taps, ReverbOutput output>
int32_t runGroups(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                  const int32_t* positions, const ReverbGains& gains, RoomReverb* reverb)
{
    using V = typename Lanes::Value;
    int32_t s = 0;
    for (; s + Lanes::width <= count; s += Lanes::width) {
        // Both dry samples are read before any output is written: they may share memory.
        const V xL = Lanes::load(dryL + s);
        const V xR = Lanes::load(dryR + s);
        Taps<Lanes> line =
            makeTaps<Taps<Lanes>>(reverb->lineA + s, reverb->lineB + s, positions, gains);
        V left;
        V right;
        reverbStep<Lanes>(line, xL, xR, gains, &left, &right);
        if constexpr (output == ReverbOutput::add) {
            left = Lanes::load(outL + s) + left;
            right = Lanes::load(outR + s) + right;
        }
        Lanes::store(outL + s, left);
        Lanes::store(outR + s, right);
    }
    return s;
}

// runGroups with its output chosen at run time.
template <typename Lanes, template <typename> class Taps>
int32_t runGroupsFor(ReverbOutput output, const float* dryL, const float* dryR, float* outL,
                     float* outR, int32_t count, const int32_t* positions,
                     const ReverbGains& gains, RoomReverb* reverb)
{
    if (output == ReverbOutput::add)
        return runGroups<Lanes, Taps, ReverbOutput::add>(dryL, dryR, outL, outR, count,
                                                         positions, gains, reverb);
    return runGroups<Lanes, Taps, ReverbOutput::overwrite>(dryL, dryR, outL, outR, count,
                                                           positions, gains, reverb);
}

#if WARPFX_ENGINE_AVX
// runGroups four samples wide in AVX registers, taps read once; only for processors that
// have AVX.
int32_t roomReverbGroupsAvx(ReverbOutput output, const float* dryL, const float* dryR,
                            float* outL, float* outR, int32_t count, const int32_t* positions,
                            const ReverbGains& gains, RoomReverb* reverb);
// The same where T15 trails T11 by lead (1, 2 or 3) samples and all else lies apart.
int32_t roomReverbGroupsAvxT15TrailsT11(int32_t lead, ReverbOutput output, const float* dryL,
                                        const float* dryR, float* outL, float* outR,
                                        int32_t count, const int32_t* positions,
                                        const ReverbGains& gains, RoomReverb* reverb);
// runGroups eight samples wide in AVX-512 registers, taps read once; only for processors
// that have AVX-512.
int32_t roomReverbGroupsAvx512(ReverbOutput output, const float* dryL, const float* dryR,
                               float* outL, float* outR, int32_t count, const int32_t* positions,
                               const ReverbGains& gains, RoomReverb* reverb);
// The same where T15 trails T11 by fewer than eight samples and all else lies apart.
int32_t roomReverbGroupsAvx512T15TrailsT11(ReverbOutput output, const float* dryL,
                                           const float* dryR, float* outL, float* outR,
                                           int32_t count, const int32_t* positions,
                                           const ReverbGains& gains, RoomReverb* reverb);
// The same where W trails T0 and T13 trails T9 too, each closer than eight or not
// (TapsReadOnceHandedOn), and all else lies apart.
int32_t roomReverbGroupsAvx512HandedOn(ReverbOutput output, const float* dryL,
                                       const float* dryR, float* outL, float* outR,
                                       int32_t count, const int32_t* positions,
                                       const ReverbGains& gains, RoomReverb* reverb);
// Four samples wide, for the smallest rooms, where those pairs lie closer than four.
int32_t roomReverbFoursAvx512HandedOn(ReverbOutput output, const float* dryL,
                                      const float* dryR, float* outL, float* outR,
                                      int32_t count, const int32_t* positions,
                                      const ReverbGains& gains, RoomReverb* reverb);
#endif
