// Each format reproduces the arithmetic the displays have always shown: the nearest
// whole number first (halves up, in double precision), then a mix of 32-bit float
// scale factors and double-precision powers. The float factors (0.1f, 0.001f, ...)
// are deliberate: they change the last digits of intermediate results, and a
// display must not move by one at a boundary because of a "cleaner" constant.
#include "editor/value_converters.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

// Whole numbers as the formats print them. A display has room for nine digits: a
// count beyond them prints as the largest, one that is no number as 0, so that no
// value a host may store makes the conversion undefined.
constexpr double kLargestWhole = 999999999.0;

int wholeNumber(double x) {
    return std::isnan(x) ? 0 : int(std::clamp(x, -kLargestWhole, kLargestWhole));
}

int nearest(float x) { return wholeNumber(std::floor(double(x) + 0.5)); }

// The count 0..20000 that the frequency formats start from: value^4 over the range.
double frequencyCount(float x) { return std::floor(std::pow(double(x), 4.0) * 20000 + 0.5); }

__attribute__((format(printf, 2, 3))) void print(char* text, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, kValueTextSize, format, arguments);
    va_end(arguments);
}

// "1k2" for 1250: thousands, then the hundreds digit.
void printKilo(char* text, double count) {
    // Held to nine digits first, so that the thousands times 1000 still fit.
    count = std::clamp(count, -kLargestWhole, kLargestWhole);
    int k = wholeNumber(count * 0.001f);
    print(text, "%dk%d", k, (wholeNumber(count) - 1000 * k) / 100);
}

void tenths(float x, char* text) {
    int n = nearest(x);
    if (std::abs(n) < 100)
        print(text, "%2.1f", double(n * 0.1f));
    else
        print(text, "%d", int(n * 0.1f));
}

void hundredths(float x, char* text) {
    int n = nearest(x);
    int q = n / 100;
    int r = n - 100 * q;
    if (std::abs(n) < 1000)
        print(text, "%d.%.2d", q, r);
    else
        print(text, "%d.%.1d", q, r / 10);
}

void whole(float x, char* text) { print(text, "%d", nearest(x)); }

void decihertz(float x, char* text) { print(text, "%2.1f Hz", double(nearest(x) * 0.1f)); }

void raw(float x, char* text) { print(text, "%2.5f", double(x)); }

void milliseconds(float x, char* text) { print(text, "%d ms", nearest(x)); }

// Decibels in tenths, whole numbers from -10 down, and "-ce" at the floor of -96.
void decibels(float x, char* text) {
    double t = std::floor(double(x) * 10 + 0.5) * 0.1;
    if (t > -10) {
        print(text, "%2.1f", t);
        return;
    }
    double c = std::ceil(t);
    if (c == -96)
        print(text, "-ce");
    else
        print(text, "%2.0f", c);
}

void thousandths(float x, char* text) {
    int n = nearest(x);
    if (std::abs(n) >= 1000)
        print(text, "%2.2f", double(n * 0.001f));
    else
        print(text, ".%d", n);
}

void tenthsBelowTen(float x, char* text) {
    double t = std::floor(double(x) + 0.5) * 0.1f;
    if (t < 10)
        print(text, "%2.1f", t);
    else
        print(text, "%d", wholeNumber(t));
}

void frequencyKilo(float x, char* text) {
    double y = frequencyCount(x);
    if (y < 1000)
        print(text, "%d", wholeNumber(y));
    else
        printKilo(text, y);
}

void frequencyKiloDecimal(float x, char* text) {
    double y = frequencyCount(x);
    if (y < 1000)
        print(text, ".%d", wholeNumber(y));
    else
        print(text, "%2.1f", y * 0.001f);
}

void ratio(float x, char* text) {
    int n = nearest(x);
    if (n < 25)
        print(text, "%d:1", 25 - n);
    else
        print(text, "1:%de", n - 24);
}

// The frequency count bent by a square root below and a steep power above, capped
// at 20 kHz.
void warpedFrequency(float x, char* text) {
    double y = frequencyCount(x);
    double z = 1500 * std::sqrt(y / 1500) + 3300 * std::pow(double(float(y) * 0.0001f), 2.15);
    if (z > 20000) {
        printKilo(text, 20000);
        return;
    }
    if (z < 1000)
        print(text, "%d", wholeNumber(z));
    else
        printKilo(text, z);
}

// A filter cutoff in hertz from 0 (about 12 Hz) to 1 (20 kHz) on a doubly bent curve.
void cutoffHertz(float x, char* text) {
    float a = (1 - x) * 0.88f;
    double b = 1 - std::pow(double(a), 1 - std::pow(double(a), 0.038));
    if (!(b < 0.1f)) b = 1 - std::pow(double(a), 0.6643 - std::pow(double(a), 0.3));
    print(text, "%d Hz", wholeNumber(std::floor(b * 20000 + 0.5)));
}

void plainTenths(float x, char* text) { print(text, "%2.1f", double(nearest(x) * 0.1f)); }

void millisecondsToSecond(float x, char* text) {
    int n = nearest(x);
    if (n >= 1000)
        print(text, "1s");
    else
        print(text, "%dm", n);
}

void plainHundredths(float x, char* text) { print(text, "%2.2f", double(nearest(x) * 0.01f)); }

// Sample rates: 4410 reads 44k10, 905 reads 9k05.
void kiloHundredths(float x, char* text) {
    int n = nearest(x);
    int q = n / 100;
    int r = n - 100 * q;
    if (r >= 10)
        print(text, "%dk%d", q, r);
    else
        print(text, "%dk0%d", q, r);
}

}  // namespace

// In the order of the Converter names.
const ValueToTextFn ConverterTable[kConverterCount] = {
    tenths,           hundredths,     whole,           decihertz,            raw,
    milliseconds,     decibels,       thousandths,     tenthsBelowTen,       frequencyKilo,
    frequencyKiloDecimal, ratio,      warpedFrequency, cutoffHertz,          plainTenths,
    millisecondsToSecond, plainHundredths, kiloHundredths,
};

static_assert(layoutWord(Converter::KiloHundredths) == kConverterCount - 1);

ValueToTextFn converterFromNumber(int32_t number) {
    return number >= 0 && number < kConverterCount ? ConverterTable[number] : nullptr;
}
