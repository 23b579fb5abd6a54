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
                int32_t lead = positions[slotIndex(line[k])] - positions[slotIndex(line[j])];
                if (lead < 0)
                    lead += ring;
                if (lead == 0 || k > j)
                    width = std::min(width, std::max(lead, 1));
            }
        }
    }
    for (int32_t side : {64, 16, 8, 4}) {
        if (width >= side)
            return side;
    }
    return 1;
}

}  // namespace

bool roomReverbLinesZero(const RoomReverb& reverb)
{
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
}

void roomReverbSignsRun(int32_t count, RoomReverb* reverb, RoomReverbSigns* signs)
{
    const int32_t last = reverb->length;
    const int32_t width = signs->width;
#if WARPFX_ENGINE_AVX
    const bool avx = warpEnginePathsInUse().avx;
#endif
    int32_t p[kReverbPositionCount];
    p[0] = reverb->writeIndex;
    std::copy(reverb->taps, reverb->taps + kRoomReverbTapCount, p + 1);
    for (int32_t done = 0; done < count;) {
        // A stretch in which no position wraps.
        int32_t stretch = count - done;
        for (int k = 0; k < kReverbPositionCount; ++k)
            stretch = std::min(stretch, last - p[k] + 1);
        if (width >= 64) {
#if WARPFX_ENGINE_AVX
            if (avx)
                roomReverbSigns64Avx(p, stretch, signs);
            else
#endif
                signGroups<SixteenBytes, 64>(p, stretch, signs);
        } else if (width >= 16) {
            signGroups<SixteenBytes, 16>(p, stretch, signs);
        } else if (width >= 8) {
            signGroups<EightBytes, 8>(p, stretch, signs);
        } else if (width >= 4) {
            signGroups<FourBytes, 4>(p, stretch, signs);
        } else {
            signGroups<OneByte, 1>(p, stretch, signs);
        }
        for (int k = 0; k < kReverbPositionCount; ++k) {
            p[k] += stretch;
            if (p[k] > last)
                p[k] = 0;
        }
        done += stretch;
    }
    reverb->writeIndex = p[0];
    std::copy(p + 1, p + kReverbPositionCount, reverb->taps);
}

void roomReverbSignsGive(const RoomReverbSigns& signs, RoomReverb* reverb)
{
    for (int32_t i = 0; i <= reverb->length; ++i) {
        reverb->lineA[i] = signs.a[i] != 0 ? -0.0f : 0.0f;
        reverb->lineB[i] = signs.b[i] != 0 ? -0.0f : 0.0f;
    }
}
