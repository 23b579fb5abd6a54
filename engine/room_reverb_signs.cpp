#include "engine/room_reverb_signs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <emmintrin.h>

#include "engine/engine_paths.h"
#include "engine/room_reverb_signs_step.h"

namespace {

// Samples moved on side by side where the positions allow it: up to sixty-four, or in
// small rooms eight or four.
constexpr int32_t kWidest = 64;

// The sign operations on neighbouring signs in an SSE2 register, which Bytes loads and
// stores: sixteen of them, or eight in its low half.
template <typename Bytes>
struct Sse2Signs {
    static void subtract(uint8_t* x, const uint8_t* y)
    {
        Bytes::store(x, _mm_andnot_si128(Bytes::load(y), Bytes::load(x)));
    }
    static void setPositive(uint8_t* x) { Bytes::store(x, _mm_setzero_si128()); }
    static void setNegative(uint8_t* x) { Bytes::store(x, _mm_set1_epi8(1)); }
    static void subtractWhere(uint8_t* x, const uint8_t* y, const uint8_t* m)
    {
        Bytes::store(x, _mm_andnot_si128(_mm_and_si128(Bytes::load(y), Bytes::load(m)), Bytes::load(x)));
    }
    static void setPositiveWhere(uint8_t* x, const uint8_t* m)
    {
        Bytes::store(x, _mm_andnot_si128(Bytes::load(m), Bytes::load(x)));
    }
    static void setNegativeWhere(uint8_t* x, const uint8_t* m)
    {
        Bytes::store(x, _mm_or_si128(Bytes::load(x), Bytes::load(m)));
    }
};

struct SixteenBytes : Sse2Signs<SixteenBytes> {
    static constexpr int32_t bytes = 16;
    static __m128i load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
};

struct EightBytes : Sse2Signs<EightBytes> {
    static constexpr int32_t bytes = 8;
    static __m128i load(const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static void store(uint8_t* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
};

// Four signs in a word, or one alone.
struct FourBytes {
    static constexpr int32_t bytes = 4;
    static uint32_t load(const uint8_t* p)
    {
        uint32_t v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    static void store(uint8_t* p, uint32_t v) { std::memcpy(p, &v, sizeof v); }
    static void subtract(uint8_t* x, const uint8_t* y) { store(x, load(x) & ~load(y)); }
    static void setPositive(uint8_t* x) { store(x, 0); }
    static void setNegative(uint8_t* x) { store(x, 0x01010101u); }
    static void subtractWhere(uint8_t* x, const uint8_t* y, const uint8_t* m)
    {
        store(x, load(x) & ~(load(y) & load(m)));
    }
    static void setPositiveWhere(uint8_t* x, const uint8_t* m) { store(x, load(x) & ~load(m)); }
    static void setNegativeWhere(uint8_t* x, const uint8_t* m) { store(x, load(x) | load(m)); }
};

struct OneByte {
    static constexpr int32_t bytes = 1;
    static void subtract(uint8_t* x, const uint8_t* y) { *x = static_cast<uint8_t>(*x & ~*y); }
    static void setPositive(uint8_t* x) { *x = 0; }
    static void setNegative(uint8_t* x) { *x = 1; }
};

// The slots that the step touches in each line, in the order it touches them.
constexpr ReverbSlot kLineA[] = {ReverbSlot::W,  ReverbSlot::T3,  ReverbSlot::T1,
                                 ReverbSlot::T7, ReverbSlot::T5,  ReverbSlot::T11,
                                 ReverbSlot::T9, ReverbSlot::T15, ReverbSlot::T13};
// sideBySideWidth takes an entry's index as its turn within the step, so a change of order in
// signSteps needs the same change in these two lists.
constexpr ReverbSlot kLineB[] = {ReverbSlot::W,  ReverbSlot::T0,  ReverbSlot::T2,
                                 ReverbSlot::T4, ReverbSlot::T6,  ReverbSlot::T8,
                                 ReverbSlot::T10, ReverbSlot::T12, ReverbSlot::T14};

// Side by side, the step of the leading position k of a pair must come first: the
// trailing one j reaches k's place d samples later, and its steps there must see k's.
int32_t sideBySideWidth(const int32_t* positions, int32_t ring)
{
    int32_t width = kWidest;
    for (const auto& line : {kLineA, kLineB}) {
        for (int j = 0; j < 9; ++j) {
            for (int k = 0; k < 9; ++k) {
                if (j == k)
                    continue;
                // How far k is ahead of j round the ring: with a ring of 1000, j at 990 and k at
                // 10, -980 becomes 20.
                int32_t lead = positions[slotIndex(line[k])] - positions[slotIndex(line[j])];
                if (lead < 0)
                    lead += ring;
                // When k comes later in the step than j, a group wider than the lead would let j's
                // later samples reach k's place before k has been there. Two slots at one position
                // force single samples.
                if (lead == 0 || k > j)
                    width = std::min(width, std::max(lead, 1));
            }
        }
    }
    // Rounds down to a width that has a loop: 20 gives 16, 40 also gives 16, and 3 gives 1.
    for (int32_t side : {64, 16, 8, 4}) {
        if (width >= side)
            return side;
    }
    return 1;
}

// Once every position has been written by W since the silence began, a sign of -0 in a
// line can only lie between W's write and the first part of the step that stores +0 there
// (the second half of a coupling, the "clearing"): after that clearing only W's next
// write can make it -0 again. So a coupling's first half whose target lies past its
// line's first clearing, or whose subtrahend lies past the other line's, changes nothing,
// and neither does a clearing of a position already cleared. A position's age is how many
// samples ago W wrote it; equal ages count as not past, whatever the order in the step.
uint32_t liveSlots(const int32_t* positions, int32_t ring)
{
    using enum ReverbSlot;
    struct Coupling {
        ReverbSlot target;  // in the line that the coupling subtracts from
        ReverbSlot cleared;  // in the other line, stored +0 after the subtraction
        bool targetInA;
    };
    constexpr Coupling kCouplings[] = {{T3, T0, true},   {T2, T1, false},  {T7, T4, true},
                                       {T6, T5, false},  {T11, T8, true},  {T10, T9, false},
                                       {T15, T12, true}, {T14, T13, false}};
    const auto age = [positions, ring](ReverbSlot slot) {
        const int32_t behind = positions[slotIndex(W)] - positions[slotIndex(slot)];
        return behind < 0 ? behind + ring : behind;
    };
    int32_t firstClearingA = ring;
    int32_t firstClearingB = ring;
    for (const Coupling& c : kCouplings) {
        int32_t& clearing = c.targetInA ? firstClearingB : firstClearingA;
        clearing = std::min(clearing, age(c.cleared));
    }
    uint32_t live = reverbSlotBit(W);
    for (const Coupling& c : kCouplings) {
        const int32_t targetClearing = c.targetInA ? firstClearingA : firstClearingB;
        const int32_t clearedClearing = c.targetInA ? firstClearingB : firstClearingA;
        const bool clearedLive = age(c.cleared) <= clearedClearing;
        if (age(c.target) <= targetClearing && clearedLive)
            live |= reverbSlotBit(c.target);
        if (clearedLive)
            live |= reverbSlotBit(c.cleared);
    }
    return live;
}

// count samples with the parts of the step in slots, from the positions p, which move on.
void moveSignsOn(int32_t count, uint32_t slots, int32_t last, int32_t width, int32_t* p,
                 RoomReverbSigns* signs)
{
#if WARPFX_ENGINE_AVX
    const bool avx = warpEnginePathsInUse().avx;
#endif
    for (int32_t done = 0; done < count;) {
        // A stretch in which no position wraps.
        int32_t stretch = count - done;
        for (int k = 0; k < kReverbPositionCount; ++k)
            stretch = std::min(stretch, last - p[k] + 1);
        if (width >= 64) {
#if WARPFX_ENGINE_AVX
            if (avx)
                roomReverbSigns64Avx(p, stretch, slots, signs);
            else
#endif
                signGroups<SixteenBytes, 64>(p, stretch, slots, signs);
        } else if (width >= 16) {
            signGroups<SixteenBytes, 16>(p, stretch, slots, signs);
        } else if (width >= 8) {
            signGroups<EightBytes, 8>(p, stretch, slots, signs);
        } else if (width >= 4) {
            signGroups<FourBytes, 4>(p, stretch, slots, signs);
        } else {
            signGroups<OneByte, 1>(p, stretch, slots, signs);
        }
        for (int k = 0; k < kReverbPositionCount; ++k) {
            p[k] += stretch;
            if (p[k] > last)
                p[k] = 0;
        }
        done += stretch;
    }
}

}  // namespace

bool roomReverbLinesZero(const RoomReverb& reverb)
{
    // Works on the bits, so -0 counts as zero while a denormal does not, whatever the
    // floating-point mode.
    uint32_t bits = 0;
    for (int32_t i = 0; i <= reverb.length; ++i)
        bits |= (std::bit_cast<uint32_t>(reverb.lineA[i]) | std::bit_cast<uint32_t>(reverb.lineB[i]));
    return (bits & 0x7fffffffu) == 0;
}

void roomReverbSignsTake(const RoomReverb& reverb, RoomReverbSigns* signs)
{
    for (int32_t i = 0; i <= reverb.length; ++i) {
        signs->a[i] = static_cast<uint8_t>(std::bit_cast<uint32_t>(reverb.lineA[i]) >> 31);
        signs->b[i] = static_cast<uint8_t>(std::bit_cast<uint32_t>(reverb.lineB[i]) >> 31);
    }
    int32_t positions[kReverbPositionCount];
    positions[0] = reverb.writeIndex;
    std::copy(reverb.taps, reverb.taps + kRoomReverbTapCount, positions + 1);
    signs->width = sideBySideWidth(positions, reverb.length + 1);
    signs->wholeStepsLeft = reverb.length + 1;
    signs->liveSlots = liveSlots(positions, reverb.length + 1);
}

void roomReverbSignsRun(int32_t count, RoomReverb* reverb, RoomReverbSigns* signs)
{
    int32_t p[kReverbPositionCount];
    p[0] = reverb->writeIndex;
    std::copy(reverb->taps, reverb->taps + kRoomReverbTapCount, p + 1);
    // Until the ring has turned once, signs from before the silence may lie anywhere.
    const int32_t whole = std::min(count, signs->wholeStepsLeft);
    signs->wholeStepsLeft -= whole;
    moveSignsOn(whole, kEveryReverbSlot, reverb->length, signs->width, p, signs);
    moveSignsOn(count - whole, signs->liveSlots, reverb->length, signs->width, p, signs);
    reverb->writeIndex = p[0];
    std::copy(p + 1, p + kReverbPositionCount, reverb->taps);
}

void roomReverbSignsGive(const RoomReverbSigns& signs, RoomReverb* reverb)
{
    // Each place in use is overwritten, so nothing of the lines' earlier signs remains there.
    for (int32_t i = 0; i <= reverb->length; ++i) {
        reverb->lineA[i] = signs.a[i] != 0 ? -0.0f : 0.0f;
        reverb->lineB[i] = signs.b[i] != 0 ? -0.0f : 0.0f;
    }
}
