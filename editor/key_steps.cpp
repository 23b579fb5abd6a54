// Most rules move the count value x keySteps by 1 in a fine range and by 10 (or 100)
// in a coarse one. Between the two lies a band of ten counts; a step from the band
// towards the fine range lands on the fine range's nearest count, so the user never
// skips over the fine range's edge.
#include "editor/key_steps.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

// The current value's step index, to the nearest whole count.
double stepIndex(float value, float keySteps) {
    return std::floor(double(value) * double(keySteps) + 0.5);
}

// A count as a whole number for the band tests. Counts past the int range (a huge
// keySteps or value) stay beyond every band; a count that is no number counts as 0.
int wholeCount(double count) {
    if (std::isnan(count)) return 0;
    return int(std::clamp(count, -2147483647.0, 2147483647.0));
}

float stepBy(double k, double m, float direction, float keySteps) {
    return float((k + m * direction) / keySteps);
}

float fine(float d, float v, float s, uint32_t) { return stepBy(stepIndex(v, s), 1, d, s); }

float coarseBelow861(float d, float v, float s, uint32_t) {
    double k = stepIndex(v, s);
    int i = wholeCount(k);
    if (i <= 850) return stepBy(k, 10, d, s);
    if (i > 860) return stepBy(k, 1, d, s);
    return d > 0 ? float(861 / double(s)) : stepBy(k, 10, d, s);
}

// Fine below low, coarse from low + 10 on; downward from the band lands on target.
float fineBelow(float d, float v, float s, int low, int target) {
    double k = stepIndex(v, s);
    int i = wholeCount(k);
    if (i < low) return stepBy(k, 1, d, s);
    if (i >= low + 10) return stepBy(k, 10, d, s);
    return d < 0 ? float(target / double(s)) : stepBy(k, 10, d, s);
}

float fineBelow1000(float d, float v, float s, uint32_t) { return fineBelow(d, v, s, 1000, 999); }

float fineBelow100(float d, float v, float s, uint32_t) { return fineBelow(d, v, s, 100, 99); }

// The same idea on the count s x v^4, with steps of 1 and 100; the answer is the value
// whose fourth power gives the new count.
float quarticFineBelow(float d, float v, float s, int low, int coarseFrom, int target) {
    double k = std::floor(std::pow(double(v), 4.0) * double(s) + 0.5);
    int i = wholeCount(k);
    double c;
    if (i >= coarseFrom)
        c = 100.0 * d;
    else if (i < low)
        c = d;
    else
        c = d < 0 ? double(target - i) : 100.0 * d;
    double t = k + c;
    if (t < 0) return 0.0f;
    return float(std::pow(t / double(s), 0.25));
}

float quarticBelow1000(float d, float v, float s, uint32_t) {
    return quarticFineBelow(d, v, s, 1000, 1100, 999);
}

float quarticBelow650(float d, float v, float s, uint32_t) {
    return quarticFineBelow(d, v, s, 650, 750, 649);
}

// Coarse at both ends, fine from 21 to 219, on a count taken in float arithmetic.
float fineMiddle(float d, float v, float s, uint32_t) {
    int i = wholeCount(v * s + 0.5f);
    if (i <= 10) return stepBy(i, 10, d, s);
    if (i <= 20) return d > 0 ? float(21 / double(s)) : stepBy(i, 10, d, s);
    if (i <= 219) return stepBy(i, 1, d, s);
    if (i <= 229) return d < 0 ? float(219 / double(s)) : stepBy(i, 10, d, s);
    return stepBy(i, 10, d, s);
}

// The borders of fineBelow1000 applied to the magnitude of the count shifted by the
// control's offset (stepArgument, a float), so that both signs get a fine range
// around zero.
float offsetFineBelow1000(float d, float v, float s, uint32_t stepArgument) {
    double k = stepIndex(v, s);
    int j = wholeCount(k + double(std::bit_cast<float>(stepArgument)));
    int m = std::abs(j);
    double c;
    if (m >= 1010)
        c = 10.0 * d;
    else if (m < 1000)
        c = d;
    else if (j > 0)
        c = d < 0 ? double(999 - j) : 10.0 * d;
    else
        c = d > 0 ? double(m - 999) : 10.0 * d;
    return float(std::floor(k + c + 0.5) / double(s));
}

// Large values take large steps: the step size shrinks as the value grows.
float shrinkingSteps(float d, float v, float s, uint32_t) {
    double size;
    if (v < 200000.0f)
        size = 2000;
    else if (v < 300000.0f)
        size = 1000;
    else if (v < 400000.0f)
        size = 650;
    else if (v < 500000.0f)
        size = 400;
    else if (v < 700000.0f)
        size = 250;
    else if (v < 790000.0f)
        size = 150;
    else if (v < 836000.0f)
        size = 40;
    else if (v < 1000000.0f)
        size = 10;
    else
        size = 1;
    return stepBy(stepIndex(v, s), size, d, s);
}

}  // namespace

// In the order of the KeyStepRule names.
const KeyStepFn KeyStepTable[kKeyStepCount] = {
    fine,           coarseBelow861,   fineBelow1000,       fineBelow100,   quarticBelow1000,
    fineMiddle,     quarticBelow650,  offsetFineBelow1000, shrinkingSteps,
};

static_assert(layoutWord(KeyStepRule::ShrinkingSteps) == kKeyStepCount - 1);

KeyStepFn keyStepFromNumber(int32_t number) {
    return number >= 0 && number < kKeyStepCount ? KeyStepTable[number] : nullptr;
}
