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
template <typename Chunk, int32_t width>
struct SignSteps {
    static void subtract(uint8_t* x, const uint8_t* y)
    {
        for (int32_t i = 0; i < width; i += Chunk::bytes)
            Chunk::subtract(x + i, y + i);
    }
    static void setPositive(uint8_t* x)
    {
        for (int32_t i = 0; i < width; i += Chunk::bytes)
            Chunk::setPositive(x + i);
    }
    static void setNegative(uint8_t* x)
    {
        for (int32_t i = 0; i < width; i += Chunk::bytes)
            Chunk::setNegative(x + i);
    }
};

// `width` neighbouring samples from the positions p of the first, in the step's order.
template <typename Chunk, int32_t width>
void signSteps(const int32_t* p, int32_t s, RoomReverbSigns* signs)
{
    using Op = SignSteps<Chunk, width>;
    using enum ReverbSlot;
    uint8_t* const a = signs->a + s;
    uint8_t* const b = signs->b + s;
    const auto A = [a, p](ReverbSlot slot) { return a + p[slotIndex(slot)]; };
    const auto B = [b, p](ReverbSlot slot) { return b + p[slotIndex(slot)]; };
    Op::setNegative(A(W));
    Op::setNegative(B(W));
    Op::subtract(A(T3), B(T0));
    Op::setPositive(B(T0));
    Op::subtract(B(T2), A(T1));
    Op::setPositive(A(T1));
    Op::subtract(A(T7), B(T4));
    Op::setPositive(B(T4));
    Op::subtract(B(T6), A(T5));
    Op::setPositive(A(T5));
    Op::subtract(A(T11), B(T8));
    Op::setPositive(B(T8));
    Op::subtract(B(T10), A(T9));
    Op::setPositive(A(T9));
    Op::subtract(A(T15), B(T12));
    Op::setPositive(B(T12));
    Op::subtract(B(T14), A(T13));
    Op::setPositive(A(T13));
}

// Groups of `width` samples from s while they fit in the stretch; returns where they end.
template <typename Chunk, int32_t width>
int32_t signGroupsOf(const int32_t* p, int32_t s, int32_t stretch, RoomReverbSigns* signs)
{
    for (; s + width <= stretch; s += width)
        signSteps<Chunk, width>(p, s, signs);
    return s;
}

#if WARPFX_ENGINE_AVX
// signGroupsOf sixty-four samples wide in AVX registers; only for processors that have AVX.
int32_t roomReverbSignsGroupsOf64Avx(const int32_t* p, int32_t s, int32_t stretch,
                                     RoomReverbSigns* signs);
#endif
