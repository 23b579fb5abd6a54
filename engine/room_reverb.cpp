#include "engine/room_reverb.h"

#include <algorithm>
#include <cstring>

#include <emmintrin.h>

namespace {

constexpr int32_t kLinePositionsInUse = 24000;
constexpr int32_t kTapMultipliers[kRoomReverbTapCount] = {
    120, 1635, 2564, 4210, 5946, 6879, 8795, 9666, 5144, 5644, 10203, 12020, 5311, 5541, 10903, 11988};

// Mixing and loop gains, derived from the amount and the room size alone; the values are
// single-precision quantities, held as doubles for the arithmetic.
struct ReverbGains {
    double wetThreeQuarters;  // wet x 0.75: both products are exact, so either order agrees
    double dry;
    double feedback;
    double coupling;
};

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

enum class Output { overwrite, add };

// The positions of the write index (slot 0) and the sixteen taps (slots 1 .. 16). They
// all advance by one per sample and wrap after the last position in use, each at its own
// time; between two wraps of any of them every position is its start plus the sample's
// offset, so the samples run in stretches that need no wrap test.
constexpr int kPositionCount = kRoomReverbTapCount + 1;

int32_t samplesBeforeWrap(const int32_t* positions, int32_t last, int32_t limit)
{
    for (int k = 0; k < kPositionCount; ++k)
        limit = std::min(limit, std::max(last - positions[k] + 1, 1));
    return limit;
}

void advance(int32_t* positions, int32_t last, int32_t by)
{
    for (int k = 0; k < kPositionCount; ++k) {
        positions[k] += by;
        if (positions[k] > last)
            positions[k] = 0;
    }
}

// The samples of a group of `width` neighbours touch disjoint memory when no two of the
// seventeen positions lie closer than `width` on the ring; then, and only then, the
// group may be computed side by side with every tap read once. The distances on the
// ring never change between resizes.
bool positionsApart(const int32_t* positions, int32_t last, int32_t width)
{
    const int32_t ring = last + 1;
    for (int j = 0; j < kPositionCount; ++j) {
        for (int k = j + 1; k < kPositionCount; ++k) {
            const int32_t distance = ((positions[j] - positions[k]) % ring + ring) % ring;
            if (distance < width || ring - distance < width)
                return false;
        }
    }
    return true;
}

// Any positions, one sample at a time: every value is read back from the lines where the
// steps read it, so taps that meet give the same result as they would one by one.
template <Output output>
void runSingle(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
               const int32_t* positions, const ReverbGains& gains, RoomReverb* reverb)
{
    const int32_t w = positions[0];
    const int32_t t0 = positions[1], t1 = positions[2], t2 = positions[3], t3 = positions[4];
    const int32_t t4 = positions[5], t5 = positions[6], t6 = positions[7], t7 = positions[8];
    const int32_t t8 = positions[9], t9 = positions[10], t10 = positions[11], t11 = positions[12];
    const int32_t t12 = positions[13], t13 = positions[14], t14 = positions[15], t15 = positions[16];
    const double k = gains.feedback;
    const double k2 = gains.coupling;

    for (int32_t s = 0; s < count; ++s) {
        float* const a = reverb->lineA + s;
        float* const b = reverb->lineB + s;
        // Read both dry samples before any output is written: they may share memory.
        const double xL = dryL[s];
        const double xR = dryR[s];

        const float sb = static_cast<float>(
            double{0.0125f} * b[t0] + double{0.05f} * b[t2] + double{0.25f} * b[t6] +
            double{0.15f} * b[t4] +
            (double{0.35f} * b[t9] - double{0.325f} * b[t8] - double{0.375f} * b[t10]) +
            double{0.4f} * b[t11] + double{0.15f} * b[t12] + double{0.2f} * b[t13] +
            double{0.25f} * b[t14] + double{0.3f} * b[t15]);
        const float sa = static_cast<float>(
            double{0.025f} * a[t1] + double{0.1f} * a[t3] + double{0.3f} * a[t7] +
            double{0.2f} * a[t5] + (double{0.325f} * a[t8] - double{0.35f} * a[t9]) +
            double{0.4f} * a[t11] + double{0.375f} * a[t10] + double{0.15f} * a[t12] +
            double{0.2f} * a[t13] + double{0.25f} * a[t14] + double{0.3f} * a[t15]);

        const float left = static_cast<float>(sa * gains.wetThreeQuarters + gains.dry * xL);
        const float right = static_cast<float>(sb * gains.wetThreeQuarters + gains.dry * xR);
        if constexpr (output == Output::add) {
            outL[s] += left;
            outR[s] += right;
        } else {
            outL[s] = left;
            outR[s] = right;
        }

        a[w] = static_cast<float>(-(xL + k * a[w]));
        b[w] = static_cast<float>(-(xR + k * b[w]));

        a[t3] = static_cast<float>(a[t3] - k2 * b[t0]);
        b[t0] = static_cast<float>(b[t0] + k2 * a[t3]);
        b[t2] = static_cast<float>(b[t2] - k2 * a[t1]);
        a[t1] = static_cast<float>(a[t1] + k2 * b[t2]);
        a[t7] = static_cast<float>(a[t7] - k2 * b[t4]);
        b[t4] = static_cast<float>(b[t4] + k2 * a[t7]);
        b[t6] = static_cast<float>(b[t6] - k2 * a[t5]);
        a[t5] = static_cast<float>(a[t5] + k2 * b[t6]);
        a[t11] = static_cast<float>(a[t11] - k2 * b[t8]);
        b[t8] = static_cast<float>(b[t8] + k2 * a[t11]);
        b[t10] = static_cast<float>(b[t10] - k2 * a[t9]);
        a[t9] = static_cast<float>(a[t9] + k2 * b[t10]);
        a[t15] = static_cast<float>(a[t15] - k2 * b[t12]);
        b[t12] = static_cast<float>(b[t12] + k2 * a[t15]);
        b[t14] = static_cast<float>(b[t14] - k2 * a[t13]);
        a[t13] = static_cast<float>(a[t13] + k2 * b[t14]);
    }
}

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
};

// Groups of Lanes::width samples whose positions lie apart (see positionsApart): each
// tap is read once and the couplings run on the values read, in the steps' order.
// Returns how many samples it did; the rest of the stretch is left to runSingle.
template <typename Lanes, Output output>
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
        if constexpr (output == Output::add) {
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

template <Output output>
void runStretch(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                const int32_t* positions, const ReverbGains& gains, bool paired, RoomReverb* reverb)
{
    const int32_t done =
        paired ? runLanes<TwoLanes, output>(dryL, dryR, outL, outR, count, positions, gains, reverb)
               : 0;
    if (done == count)
        return;
    int32_t shifted[kPositionCount];
    for (int k = 0; k < kPositionCount; ++k)
        shifted[k] = positions[k] + done;
    runSingle<output>(dryL + done, dryR + done, outL + done, outR + done, count - done, shifted,
                      gains, reverb);
}

template <Output output>
void run(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
         RoomReverb* reverb)
{
    if (reverb->initialised == 0 || count <= 0)
        return;
    const ReverbGains gains = reverbGains(*reverb);
    const int32_t last = reverb->length;
    int32_t positions[kPositionCount];
    positions[0] = reverb->writeIndex;
    std::copy(reverb->taps, reverb->taps + kRoomReverbTapCount, positions + 1);

    const bool paired = count > 1 && positionsApart(positions, last, TwoLanes::width);
    for (int32_t done = 0; done < count;) {
        const int32_t stretch = samplesBeforeWrap(positions, last, count - done);
        runStretch<output>(dryL + done, dryR + done, outL + done, outR + done, stretch, positions,
                           gains, paired, reverb);
        advance(positions, last, stretch);
        done += stretch;
    }

    reverb->writeIndex = positions[0];
    std::copy(positions + 1, positions + kPositionCount, reverb->taps);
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
    run<Output::add>(&dryL, &dryR, outL, outR, 1, reverb);
}

void roomReverbBlock(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                     RoomReverb* reverb)
{
    run<Output::overwrite>(dryL, dryR, outL, outR, count, reverb);
}

void roomReverbBlockAdd(const float* dryL, const float* dryR, float* outL, float* outR,
                        int32_t count, RoomReverb* reverb)
{
    run<Output::add>(dryL, dryR, outL, outR, count, reverb);
}
