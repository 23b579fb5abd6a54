// What the effect does to sound, measured on its output and compared with what each
// parameter is meant to do (an octave, a low-pass of a known pole, a dry or wet mix, a
// longer tail, a grain length), never with the engine's own arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/denormal_guard.h"
#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

constexpr float kPitchOne = 1.0f / 3.0f;  // resampling by 1

// Magnitude of the Hann-windowed spectrum of samples at `cycles` cycles per sample.
double magnitudeAt(const std::vector<float>& samples, double cycles)
{
    double re = 0.0;
    double im = 0.0;
    const double n = static_cast<double>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n);
        const double phase = 2.0 * std::numbers::pi * cycles * static_cast<double>(i);
        re += window * samples[i] * std::cos(phase);
        im -= window * samples[i] * std::sin(phase);
    }
    return std::hypot(re, im);
}

// The strongest frequency of the samples between 1/400 and 1/4 cycles per sample, on a
// grid one part in 200 apart.
double spectralPeak(const std::vector<float>& samples)
{
    double best = 0.0;
    double bestMagnitude = -1.0;
    for (double cycles = 1.0 / 400; cycles < 0.25; cycles *= 1.005) {
        const double magnitude = magnitudeAt(samples, cycles);
        if (magnitude > bestMagnitude) {
            bestMagnitude = magnitude;
            best = cycles;
        }
    }
    return best;
}

double rms(const std::vector<float>& samples, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

std::vector<float> tail(const std::vector<float>& samples, size_t from)
{
    return {samples.begin() + static_cast<std::ptrdiff_t>(from), samples.end()};
}

Stereo render(const Settings& settings, const Stereo& input)
{
    const DenormalGuard guard;
    EnginePtr engine = makeEngine(settings);
    return processInBlocks(engine.get(), Kernel::replacing, input, {512});
}

// Pitch 1 stretches every grain to twice its length (an octave down), Pitch 0 squeezes it
// to half (an octave up), 1/3 keeps it. A stretched or kept tone whose period divides the
// hop of 64 meets itself in phase where the reversed grains overlap. A squeezed grain is
// played forwards in one grain and backwards in the next, and a sine backwards over whole
// periods is its own negative: a period of 24, squeezed to 12, does not divide the hop,
// so the two do not cancel.
TEST(Sound, PitchMovesASineByOctaves)
{
    struct Case {
        float pitch;
        double period;
        double frequencyRatio;
    };
    const Case cases[] = {{1.0f, 16.0, 0.5}, {0.0f, 24.0, 2.0}, {kPitchOne, 16.0, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch);
        const Stereo input = sine(12000, c.period, c.period, 0.5f);
        const Stereo out = render(Settings{0.25f, c.pitch, 0.0f, 0.0f, 0.5f}, input);
        const double peak = spectralPeak(tail(out.left, 4000));
        EXPECT_NEAR(peak * c.period, c.frequencyRatio, 0.01 * c.frequencyRatio);
    }
}

// Filter f low-passes every grain with one pole at 30 f^3 / (30 f^3 + 1): a tone keeps
// the pole's gain at its frequency, relative to the same tone with the filter off. Long
// grains, so that the filter's start from rest in each grain weighs little.
TEST(Sound, FilterAttenuatesATone)
{
    struct Case {
        float filter;
        double period;  // samples per cycle, dividing the hop of 256
    };
    const Case cases[] = {{1.0f, 64.0}, {1.0f, 16.0}, {0.5f, 16.0}, {0.5f, 64.0}, {0.25f, 8.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << ", period " << c.period);
        const Stereo input = sine(24000, c.period, c.period, 0.5f);
        const Stereo open = render(Settings{1.0f, kPitchOne, 0.0f, 0.0f, 0.5f}, input);
        const Stereo filtered = render(Settings{1.0f, kPitchOne, c.filter, 0.0f, 0.5f}, input);
        const double coefficient = 30.0 * c.filter * c.filter * c.filter;
        const double pole = coefficient / (coefficient + 1.0);
        const double omega = 2.0 * std::numbers::pi / c.period;
        const double expected =
            (1.0 - pole) / std::sqrt(1.0 - 2.0 * pole * std::cos(omega) + pole * pole);
        const double measured = rms(filtered.left, 4000, 24000) / rms(open.left, 4000, 24000);
        EXPECT_NEAR(20.0 * std::log10(measured), 20.0 * std::log10(expected), 0.5)
            << "measured gain " << measured << ", expected " << expected;
    }
}

// With grains of two samples and no resampling or filter, the grain warper passes the
// input two samples late; RevAmt then decides how much of that dry signal reaches the
// output and whether the reverb adds anything.
TEST(Sound, RevAmtMixesDryAndWet)
{
    struct Case {
        float amount;
        bool dry;  // the input comes through, two samples late, at full level
        bool wet;  // the reverb adds a tail
    };
    const Case cases[] = {{0.0f, true, false}, {0.5f, true, true}, {1.0f, false, true}};
    Stereo impulse(6000);
    impulse.left[100] = 1.0f;
    impulse.right[100] = 1.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "amount " << c.amount);
        const Stereo out = render(Settings{0.0f, kPitchOne, 0.0f, c.amount, 0.2f}, impulse);
        for (const std::vector<float>* channel : {&out.left, &out.right}) {
            EXPECT_EQ((*channel)[102], c.dry ? 1.0f : 0.0f);
            EXPECT_EQ(rms(*channel, 0, 102), 0.0);
            const auto after = channel->begin() + 103;
            EXPECT_EQ(std::any_of(after, channel->end(), [](float v) { return v != 0.0f; }), c.wet);
        }
    }
}

// The energy left after the input stops grows with the room.
TEST(Sound, LargerRoomRingsLonger)
{
    const float rooms[] = {0.05f, 0.2f, 0.5f, 1.0f};
    Stereo input = noise(8000, 31, 0.5f);
    input.append(Stereo(60000));
    double previous = 0.0;
    for (float room : rooms) {
        SCOPED_TRACE(testing::Message() << "room " << room);
        const Stereo out = render(Settings{0.0f, kPitchOne, 0.0f, 1.0f, room}, input);
        const double after = rms(out.left, 8000 + 4000, out.frames()) + rms(out.right, 8000 + 4000, out.frames());
        EXPECT_GT(after, 2.0 * previous);
        previous = after;
    }
}

// An impulse lies in two overlapping grains; each plays it back reversed, so its two
// echoes come out one grain length apart: 2 trunc(trunc(512 warp) / 2) samples.
TEST(Sound, GrainLengthFollowsWarp)
{
    struct Case {
        float warp;
        size_t grainLength;
    };
    const Case cases[] = {{0.1f, 50}, {0.25f, 128}, {0.5f, 256}, {0.77f, 394}, {1.0f, 512}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "warp " << c.warp);
        Stereo impulse(4000);
        // Late enough that the grain length has glided to its target.
        impulse.left[1700] = 1.0f;
        const Stereo out = render(Settings{c.warp, kPitchOne, 0.0f, 0.0f, 0.5f}, impulse);
        std::vector<size_t> echoes;
        for (size_t i = 0; i < out.frames(); ++i) {
            if (out.left[i] != 0.0f)
                echoes.push_back(i);
        }
        ASSERT_EQ(echoes.size(), 2u);
        EXPECT_EQ(echoes[1] - echoes[0], c.grainLength);
    }
}

}  // namespace
}  // namespace engine_test
