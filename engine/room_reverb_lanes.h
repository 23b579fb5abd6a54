// The room reverb's inner loop over groups of neighbouring samples, shared by the
// builds of it for each instruction set. Internal to engine/.
#pragma once

#include <cstdint>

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

// The write index (slot 0) and the sixteen taps (slots 1 .. 16).
constexpr int kReverbPositionCount = kRoomReverbTapCount + 1;

// Groups of Lanes::width samples whose positions lie apart (see positionsApart): each
// tap is read once and the couplings run on the values read, in the steps' order.
// Returns how many samples it did; the rest of the stretch is left to runSingle.
template <typename Lanes, ReverbOutput output>
int32_t runLanes(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                 const int32_t* positions, const ReverbGains& gains, RoomReverb* reverb)
{
    using V = typename Lanes::Value;
    const int32_t w = positions[0];
    const int32_t t0 = positions[1], t1 = positions[2], t2 = positions[3], t3 = positions[4];
    const int32_t t4 = positions[5], t5 = positions[6], t6 = positions[7], t7 = positions[8];
    const int32_t t8 = positions[9], t9 = positions[10], t10 = positions[11], t11 = positions[12];
    const int32_t t12 = positions[13], t13 = positions[14], t14 = positions[15], t15 = positions[16];
    const V wet = Lanes::broadcast(gains.wetThreeQuarters);
    const V dry = Lanes::broadcast(gains.dry);
    const V k = Lanes::broadcast(gains.feedback);
    const V k2 = Lanes::broadcast(gains.coupling);
    const auto c = [](float coefficient) { return Lanes::broadcast(coefficient); };

    int32_t s = 0;
    for (; s + Lanes::width <= count; s += Lanes::width) {
        float* const a = reverb->lineA + s;
        float* const b = reverb->lineB + s;
        const auto A = [a](int32_t t) { return Lanes::load(a + t); };
        const auto B = [b](int32_t t) { return Lanes::load(b + t); };

        const V xL = Lanes::load(dryL + s);
        const V xR = Lanes::load(dryR + s);
        const V b0 = B(t0), b2 = B(t2), b4 = B(t4), b6 = B(t6), b8 = B(t8), b9 = B(t9);
        const V b10 = B(t10), b11 = B(t11), b12 = B(t12), b13 = B(t13), b14 = B(t14), b15 = B(t15);
        const V a1 = A(t1), a3 = A(t3), a5 = A(t5), a7 = A(t7), a8 = A(t8), a9 = A(t9);
        const V a10 = A(t10), a11 = A(t11), a12 = A(t12), a13 = A(t13), a14 = A(t14), a15 = A(t15);

        const V sb = Lanes::toFloat(c(0.0125f) * b0 + c(0.05f) * b2 + c(0.25f) * b6 +
                                    c(0.15f) * b4 +
                                    (c(0.35f) * b9 - c(0.325f) * b8 - c(0.375f) * b10) +
                                    c(0.4f) * b11 + c(0.15f) * b12 + c(0.2f) * b13 +
                                    c(0.25f) * b14 + c(0.3f) * b15);
        const V sa = Lanes::toFloat(c(0.025f) * a1 + c(0.1f) * a3 + c(0.3f) * a7 + c(0.2f) * a5 +
                                    (c(0.325f) * a8 - c(0.35f) * a9) + c(0.4f) * a11 +
                                    c(0.375f) * a10 + c(0.15f) * a12 + c(0.2f) * a13 +
                                    c(0.25f) * a14 + c(0.3f) * a15);

        const V left = Lanes::toFloat(sa * wet + dry * xL);
        const V right = Lanes::toFloat(sb * wet + dry * xR);
        if constexpr (output == ReverbOutput::add) {
            Lanes::store(outL + s, Lanes::load(outL + s) + left);
            Lanes::store(outR + s, Lanes::load(outR + s) + right);
        } else {
            Lanes::store(outL + s, left);
            Lanes::store(outR + s, right);
        }

        Lanes::store(a + w, Lanes::negate(xL + k * A(w)));
        Lanes::store(b + w, Lanes::negate(xR + k * B(w)));

        const auto couple = [](float* line, int32_t t, V value) {
            const V stored = Lanes::toFloat(value);
            Lanes::store(line + t, stored);
            return stored;
        };
        const V a3n = couple(a, t3, a3 - k2 * b0);
        couple(b, t0, b0 + k2 * a3n);
        const V b2n = couple(b, t2, b2 - k2 * a1);
        couple(a, t1, a1 + k2 * b2n);
        const V a7n = couple(a, t7, a7 - k2 * b4);
        couple(b, t4, b4 + k2 * a7n);
        const V b6n = couple(b, t6, b6 - k2 * a5);
        couple(a, t5, a5 + k2 * b6n);
        const V a11n = couple(a, t11, a11 - k2 * b8);
        couple(b, t8, b8 + k2 * a11n);
        const V b10n = couple(b, t10, b10 - k2 * a9);
        couple(a, t9, a9 + k2 * b10n);
        const V a15n = couple(a, t15, a15 - k2 * b12);
        couple(b, t12, b12 + k2 * a15n);
        const V b14n = couple(b, t14, b14 - k2 * a13);
        couple(a, t13, a13 + k2 * b14n);
    }
    return s;
}


#if WARPFX_REVERB_AVX
// runLanes four samples wide in AVX registers; only for processors that have AVX.
int32_t roomReverbLanesAvx(ReverbOutput output, const float* dryL, const float* dryR, float* outL,
                           float* outR, int32_t count, const int32_t* positions,
                           const ReverbGains& gains, RoomReverb* reverb);
#endif
