// One sample of the reverb's signs over silence, written once for any number of
// neighbouring samples side by side. Internal to engine/; each instruction set's build of
// the group loop includes it.
#pragma once

#include <cstdint>

#include "engine/room_reverb_signs.h"
#include "engine/room_reverb_step.h"

// Signs of zeros: x - k y (k > 0) is -0 only for x = -0 and y = +0, x + k y only for
// both -0; the write -(+0 + K x) is always -0. Each coupling sets x to x - k y and then
// y to y + k x with that new x, which is -0 only if y and x were -0 and y was +0: the
// second half always leaves +0. Chunk supplies `bytes` and subtract, setPositive and
// setNegative on that many neighbouring signs; width is a multiple of it.
// A group at the end of a stretch has only its leading lanes in use: the others stand for
// positions of the next stretch or past the ring's end (the arrays run on far beyond it),
// and keep what they hold. subtractWhere, setPositiveWhere and setNegativeWhere take the
// lanes as bytes, 1 for a lane in use.
template <typename Chunk, int32_t width, bool partial>
struct SignSteps {
    const uint8_t* lanes;
    void subtract(uint8_t* x, const uint8_t* y) const
    {
        for (int32_t i = 0; i < width; i += Chunk::bytes) {
            if constexpr (partial)
                Chunk::subtractWhere(x + i, y + i, lanes + i);
            else
                Chunk::subtract(x + i, y + i);
        }
    }
    void setPositive(uint8_t* x) const
    {
        for (int32_t i = 0; i < width; i += Chunk::bytes) {
            if constexpr (partial)
                Chunk::setPositiveWhere(x + i, lanes + i);
            else
                Chunk::setPositive(x + i);
        }
    }
    void setNegative(uint8_t* x) const
    {
        for (int32_t i = 0; i < width; i += Chunk::bytes) {
            if constexpr (partial)
                Chunk::setNegativeWhere(x + i, lanes + i);
            else
                Chunk::setNegative(x + i);
        }
    }
};

constexpr uint32_t reverbSlotBit(ReverbSlot slot) { return 1u << slotIndex(slot); }
constexpr uint32_t kEveryReverbSlot = (1u << kReverbPositionCount) - 1;

// `width` neighbouring samples from the positions p of the first, in the step's order.
// Of the couplings' halves only those whose slots are in `slots` run; W's writes always do.
template <typename Chunk, int32_t width, bool partial>
void signSteps(const int32_t* p, int32_t s, const uint8_t* lanes, uint32_t slots, RoomReverbSigns* signs)
{
    const SignSteps<Chunk, width, partial> op{lanes};
    using enum ReverbSlot;
    uint8_t* const a = signs->a + s;
    uint8_t* const b = signs->b + s;
    const auto A = [a, p](ReverbSlot slot) { return a + p[slotIndex(slot)]; };
    const auto B = [b, p](ReverbSlot slot) { return b + p[slotIndex(slot)]; };
    const auto runs = [slots](ReverbSlot slot) { return (slots & reverbSlotBit(slot)) != 0; };
    op.setNegative(A(W));
    op.setNegative(B(W));
    if (runs(T3))
        op.subtract(A(T3), B(T0));
    if (runs(T0))
        op.setPositive(B(T0));
    if (runs(T2))
        op.subtract(B(T2), A(T1));
    if (runs(T1))
        op.setPositive(A(T1));
    if (runs(T7))
        op.subtract(A(T7), B(T4));
    if (runs(T4))
        op.setPositive(B(T4));
    if (runs(T6))
        op.subtract(B(T6), A(T5));
    if (runs(T5))
        op.setPositive(A(T5));
    if (runs(T11))
        op.subtract(A(T11), B(T8));
    if (runs(T8))
        op.setPositive(B(T8));
    if (runs(T10))
        op.subtract(B(T10), A(T9));
    if (runs(T9))
        op.setPositive(A(T9));
    if (runs(T15))
        op.subtract(A(T15), B(T12));
    if (runs(T12))
        op.setPositive(B(T12));
    if (runs(T14))
        op.subtract(B(T14), A(T13));
    if (runs(T13))
        op.setPositive(A(T13));
}

// 1 for each of the first sixty-four lanes: the lanes in use of a group of r read from
// 64 - r on.
struct LeadingLanes {
    uint8_t in[128];
};
inline constexpr LeadingLanes kLeadingLanes = [] {
    LeadingLanes lanes{};
    for (int i = 0; i < 64; ++i)
        lanes.in[i] = 1;
    return lanes;
}();

// A stretch of samples in groups of `width`, the last one cut short where the stretch
// ends inside it.
template <typename Chunk, int32_t width>
void signGroups(const int32_t* p, int32_t stretch, uint32_t slots, RoomReverbSigns* signs)
{
    static_assert(width <= 64);
    int32_t s = 0;
    for (; s + width <= stretch; s += width)
        signSteps<Chunk, width, false>(p, s, nullptr, slots, signs);
    if constexpr (width > 1) {
        if (s < stretch)
            signSteps<Chunk, width, true>(p, s, kLeadingLanes.in + 64 - (stretch - s), slots, signs);
    }
}

#if WARPFX_ENGINE_AVX
// signGroups sixty-four samples wide in AVX registers; only for processors that have AVX.
void roomReverbSigns64Avx(const int32_t* p, int32_t stretch, uint32_t slots, RoomReverbSigns* signs);
#endif
