/*
 * Renders the grain warper and the room reverb one sample at a time in scalar code, on the
 * engine's own state block. Samples enter an input buffer; when the write position reaches the
 * grain's end, a grain is filtered, resampled, reversed and added to the output buffer, half a
 * grain over the last. The dry pair read from there goes through two cross-coupled delay lines.
 * setup has to run first, as both process functions return at once on a state that is not
 * initialised.
 */
#include "tests/engine/literal_engine.h"

#include <cmath>
#include <vector>

namespace literal {
namespace {

// Widens to double, so that products and sums round to float just where a cast says so. Dropping a
// call can change the last bits of a result.
double d(float value) { return value; }

float clamp01(float value)
{
    // NaN fails both comparisons, so it needs its own test; it becomes 0.
    if (value < 0.0f || std::isnan(value))
        return 0.0f;
    if (value > 1.0f)
        return 1.0f;
    return value;
}

// The limit itself passes: 1e9 enters as it is, the next float, 1000000064, as 0. A NaN let in
// here would keep circulating in the reverb's feedback.
float entering(float sample)
{
    if (!std::isfinite(sample))
        return 0.0f;
    if (sample > 1e9f || sample < -1e9f)
        return 0.0f;
    return sample;
}

// Rises from 0 at i = 0 to 1 at n / 2. Values half a grain apart add up to 1, which keeps
// overlapping grains level.
double window(int i, int n)
{
    return 0.5 - 0.5 * std::cos(6.283185307179586 * i / d(static_cast<float>(n)));
}

// The resampler sees nothing beyond the grain it was given.
float grainAt(const float* grain, int index, int n) { return index < n ? grain[index] : 0.0f; }

void grainStepChannel(float* input, float* output, float* grain, float* stretch, int n, int h,
                      float c, float f)
{
    // The half still waiting moves to the front, where it is read next, and the freed half is
    // cleared for the new grain.
    for (int i = 0; i < h; ++i) {
        output[i] = output[h + i];
        output[h + i] = 0.0f;
    }
    // input[i] is saved before it is overwritten, and the read runs h ahead of the write. The
    // buffer must hold n + h values, 768 for n = 512.
    for (int i = 0; i < n; ++i) {
        grain[i] = input[i];
        input[i] = input[h + i];
    }
    const int m = static_cast<int>(n * d(f) + 0.5);
    for (int i = 0; i < m; ++i)
        stretch[i] = 0.0f;
    // A low-pass that starts from 0 in each grain. At c = 0 it returns the samples unchanged; at c
    // = 1 a new sample weighs 1/31.
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        y = (30.0 * c * y + grain[i]) / (30.0 * c + 1.0);
        grain[i] = static_cast<float>(y);
    }
    if (f > 1.0f) {
        for (int i = 0; i < n; ++i)
            grain[i] = static_cast<float>(grain[i] * window(i, n));
    }
    const int p = static_cast<int>(n * d(f));
    // Even and at least 2, so the division below is by no zero. With n = 24 and f = 0.65, p is 15,
    // p2 is 14 and the step about 1.71.
    int p2 = 2 * static_cast<int>(p / 2);
    if (p2 < 2)
        p2 = 2;
    const float step = static_cast<float>(d(static_cast<float>(n)) / p2);
    // The end j = p2 is included and lands at about n, past the grain, where grainAt gives 0. At f
    // = 2 and n = 512 this fills 1025 values.
    for (int j = 0; j <= p2; ++j) {
        const float t = static_cast<float>(j * d(step));
        const int k = static_cast<int>(t);
        const float r = static_cast<float>(d(t) - k);
        stretch[j] = static_cast<float>(grainAt(grain, k, n) * (1.0 - r) +
                                        grainAt(grain, k + 1, n) * d(r));
    }
    // Reverses n + 1 values, not n. For n = 2 and f = 1 the grain a, b is stretched to a, b, 0 and
    // becomes 0, b, a; the window's 0 and 1 then let just b through.
    for (int i = 0; i <= h; ++i) {
        const float swapped = stretch[i];
        stretch[i] = stretch[n - i];
        stretch[n - i] = swapped;
    }
    for (int i = 0; i < n; ++i)
        output[i] = static_cast<float>(output[i] + window(i, n) * stretch[i]);
}

void grainStep(WarpEngine* s, int n, int h)
{
    // The shift in each channel leaves the newest h samples at the front, so writing goes on
    // behind them.
    s->writePos = h;
    grainStepChannel(s->inputL, s->outputL, s->grainL, s->stretchL, n, h, s->filterCoef,
                     s->pitchFactor);
    grainStepChannel(s->inputR, s->outputR, s->grainR, s->stretchR, n, h, s->filterCoef,
                     s->pitchFactor);
}

// One sample of the grain warper; returns the dry pair through dryL and dryR.
void warpSample(float inL, float inR, float* dryL, float* dryR, WarpEngine* s)
{
    // The length moves by one a sample towards the truncated target: warp 0.2 gives 102.
    const int target = static_cast<int>(d(s->warp) * 512);
    if (target < s->grainLength)
        s->grainLength = static_cast<float>(d(s->grainLength) - 1.0);
    else if (target > s->grainLength)
        s->grainLength = static_cast<float>(d(s->grainLength) + 1.0);
    int len = static_cast<int>(s->grainLength);
    if (len < 2)
        len = 2;
    const int n = 2 * static_cast<int>(len * 0.5);
    const int h = n / 2;
    s->inputL[s->writePos] = entering(inL);
    s->inputR[s->writePos] = entering(inR);
    // From a zero-filled state set up at warp 0, the first sample has writePos 0 and h 1, so this
    // is -1 and silence is returned. The read must come before grainStep, which shifts the output.
    const int read = s->writePos - h;
    *dryL = read == -1 ? 0.0f : s->outputL[read];
    *dryR = read == -1 ? 0.0f : s->outputR[read];
    s->writePos += 1;
    // A shrinking grain can end behind the position, so equality would not do: at length 499, n is
    // 498 while writePos is already 499.
    if (s->writePos >= n)
        grainStep(s, n, h);
}

void reverbSample(float xL, float xR, float* outL, float* outR, bool add, RoomReverb* rv)
{
    // Amount 0.25 gives wet 0.5 and dry 1, 0.5 gives 1 and 1, 0.75 gives wet 1 and dry 0.5.
    const float wet = rv->amount < 0.5 ? static_cast<float>(2.0 * rv->amount) : 1.0f;
    const float dry = rv->amount < 0.5 ? 1.0f : static_cast<float>(2.0 * (1.0 - rv->amount));
    float g = rv->roomSize;
    // Caps the feedback but not the line length: k stays at or below about 0.855, so the lines die
    // away.
    if (g > 0.95f)
        g = 0.95f;
    const float k = static_cast<float>(d(0.9f) * g);
    const float k2 = static_cast<float>(1.25 * (d(0.1f) * (1.0 - g) + d(0.225f) * k));

    float* A = rv->lineA;
    float* B = rv->lineB;
    const int32_t* T = rv->taps;
    // The taps are summed before the lines change below. Float addition depends on order, so the
    // terms and brackets must stay as grouped.
    const float sb = static_cast<float>(
        d(0.0125f) * B[T[0]] + d(0.05f) * B[T[2]] + d(0.25f) * B[T[6]] + d(0.15f) * B[T[4]] +
        (d(0.35f) * B[T[9]] - d(0.325f) * B[T[8]] - d(0.375f) * B[T[10]]) + d(0.4f) * B[T[11]] +
        d(0.15f) * B[T[12]] + d(0.2f) * B[T[13]] + d(0.25f) * B[T[14]] + d(0.3f) * B[T[15]]);
    const float sa = static_cast<float>(
        d(0.025f) * A[T[1]] + d(0.1f) * A[T[3]] + d(0.3f) * A[T[7]] + d(0.2f) * A[T[5]] +
        (d(0.325f) * A[T[8]] - d(0.35f) * A[T[9]]) + d(0.4f) * A[T[11]] + d(0.375f) * A[T[10]] +
        d(0.15f) * A[T[12]] + d(0.2f) * A[T[13]] + d(0.25f) * A[T[14]] + d(0.3f) * A[T[15]]);

    const float left = static_cast<float>(d(sa) * wet * 0.75 + d(dry) * xL);
    const float right = static_cast<float>(d(sb) * wet * 0.75 + d(dry) * xR);
    if (add) {
        *outL = static_cast<float>(d(*outL) + left);
        *outR = static_cast<float>(d(*outR) + right);
    } else {
        *outL = left;
        *outR = right;
    }

    const int32_t w = rv->writeIndex;
    A[w] = static_cast<float>(-(d(xL) + d(k) * A[w]));
    B[w] = static_cast<float>(-(d(xR) + d(k) * B[w]));

    // In each pair the second line uses the value the first has just stored. With k2 = 0.125 and
    // both at 1, A becomes 0.875 and B 1.109375.
    A[T[3]] = static_cast<float>(A[T[3]] - d(k2) * B[T[0]]);
    B[T[0]] = static_cast<float>(B[T[0]] + d(k2) * A[T[3]]);
    B[T[2]] = static_cast<float>(B[T[2]] - d(k2) * A[T[1]]);
    A[T[1]] = static_cast<float>(A[T[1]] + d(k2) * B[T[2]]);
    A[T[7]] = static_cast<float>(A[T[7]] - d(k2) * B[T[4]]);
    B[T[4]] = static_cast<float>(B[T[4]] + d(k2) * A[T[7]]);
    B[T[6]] = static_cast<float>(B[T[6]] - d(k2) * A[T[5]]);
    A[T[5]] = static_cast<float>(A[T[5]] + d(k2) * B[T[6]]);
    A[T[11]] = static_cast<float>(A[T[11]] - d(k2) * B[T[8]]);
    B[T[8]] = static_cast<float>(B[T[8]] + d(k2) * A[T[11]]);
    B[T[10]] = static_cast<float>(B[T[10]] - d(k2) * A[T[9]]);
    A[T[9]] = static_cast<float>(A[T[9]] + d(k2) * B[T[10]]);
    A[T[15]] = static_cast<float>(A[T[15]] - d(k2) * B[T[12]]);
    B[T[12]] = static_cast<float>(B[T[12]] + d(k2) * A[T[15]]);
    B[T[14]] = static_cast<float>(B[T[14]] - d(k2) * A[T[13]]);
    A[T[13]] = static_cast<float>(A[T[13]] + d(k2) * B[T[14]]);

    // Index length is still in use, so the ring has length + 1 cells. The taps wrap by the same
    // rule and keep their distance from the write index.
    rv->writeIndex += 1;
    if (rv->writeIndex > rv->length)
        rv->writeIndex = 0;
    for (int i = 0; i < 16; ++i) {
        rv->taps[i] += 1;
        if (rv->taps[i] > rv->length)
            rv->taps[i] = 0;
    }
}

}  // namespace

void setup(WarpEngineParams* params, WarpEngine* state)
{
    // The clamped values are written back to the caller's params.
    params->warp = clamp01(params->warp);
    params->pitch = clamp01(params->pitch);
    params->filter = clamp01(params->filter);
    params->reverbAmount = clamp01(params->reverbAmount);
    params->roomSize = clamp01(params->roomSize);
    state->warp = params->warp;
    // Runs from 0.5 to 2, with 1 at pitch 1/3.
    state->pitchFactor = static_cast<float>(d(params->pitch) * 1.5 + 0.5);
    state->filterCoef = static_cast<float>(d(params->filter) * params->filter * params->filter);
    const int target = static_cast<int>(d(params->warp) * 512);
    const int half = static_cast<int>(target * 0.5);
    reverbSetup(params->reverbAmount, params->roomSize, &state->reverb);
    // Later set-ups leave the position alone, so a parameter change does not break the running
    // grain.
    if (state->initialised == 0)
        state->writePos = half;
    state->initialised = 1;
}

void process(const float* inL, const float* inR, float* outL, float* outR, int32_t count,
             WarpEngine* state)
{
    if (state->initialised == 0)
        return;
    for (int32_t i = 0; i < count; ++i) {
        float dryL;
        float dryR;
        warpSample(inL[i], inR[i], &dryL, &dryR, state);
        reverbTick(dryL, dryR, &outL[i], &outR[i], &state->reverb);
    }
}

void processReplacing(const float* inL, const float* inR, float* outL, float* outR, int32_t count,
                      WarpEngine* state)
{
    // A negative count would turn into a huge vector size below.
    if (state->initialised == 0 || count <= 0)
        return;
    // The whole input is warped before any output is written, so the outputs may be the input
    // buffers.
    std::vector<float> dryL(count);
    std::vector<float> dryR(count);
    for (int32_t i = 0; i < count; ++i)
        warpSample(inL[i], inR[i], &dryL[i], &dryR[i], state);
    reverbBlock(dryL.data(), dryR.data(), outL, outR, count, &state->reverb);
}

void reverbSetup(float amount, float roomSize, RoomReverb* reverb)
{
    reverb->amount = amount;
    // An unchanged room keeps ringing; a new size clears the lines. Without the initialised test,
    // room size 0 would match a zero-filled state and the lines would get no length.
    if (reverb->initialised == 1 && roomSize == reverb->roomSize)
        return;
    reverb->roomSize = roomSize;
    reverbResize(reverb);
    reverb->initialised = 1;
}

void reverbResize(RoomReverb* reverb)
{
    static const int32_t multipliers[16] = {120,  1635, 2564,  4210,  5946, 6879, 8795,  9666,
                                            5144, 5644, 10203, 12020, 5311, 5541, 10903, 11988};
    // From 421 at room size 0 to 22421 at 1, within the 24000 cells cleared below.
    const int32_t length = static_cast<int32_t>(d(reverb->roomSize) * 22000 + 422 - 1);
    reverb->length = length;
    reverb->writeIndex = 1;
    // The largest multiplier, 12020, is below 13400, so the taps start inside the line: at length
    // 421 it gives 377.
    const double x = length * (1.0 / 13400);
    for (int k = 0; k < 16; ++k)
        reverb->taps[k] = static_cast<int32_t>(x * multipliers[k]);
    for (int i = 0; i < 24000; ++i) {
        reverb->lineA[i] = 0.0f;
        reverb->lineB[i] = 0.0f;
    }
}

void reverbTick(float dryL, float dryR, float* outL, float* outR, RoomReverb* reverb)
{
    if (reverb->initialised == 0)
        return;
    reverbSample(dryL, dryR, outL, outR, true, reverb);
}

void reverbBlock(const float* dryL, const float* dryR, float* outL, float* outR, int32_t count,
                 RoomReverb* reverb)
{
    if (reverb->initialised == 0)
        return;
    for (int32_t i = 0; i < count; ++i) {
        const float xL = dryL[i];
        const float xR = dryR[i];
        reverbSample(xL, xR, &outL[i], &outR[i], false, reverb);
    }
}

}  // namespace literal
