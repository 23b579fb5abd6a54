// The engine against its literal reference: every output sample and the whole state
// block must agree bit for bit.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstddef>
#include <cstring>
#include <optional>
#include <random>

#include "engine/denormal_guard.h"
#include "engine/warp_silence.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/engine_paths_fixture.h"
#include "tests/engine/literal_engine.h"

namespace engine_test {
namespace {

struct Twins {
    EnginePtr fast{new WarpEngine{}};
    EnginePtr literal{new WarpEngine{}};

    explicit Twins(const Settings& settings)
    {
        setUp(Settings{0, 0, 0, 0, 0});
        setUp(settings);
    }

    void setUp(const Settings& s)
    {
        WarpEngineParams a{s.warp, s.pitch, s.filter, s.reverbAmount, s.roomSize};
        WarpEngineParams b = a;
        warpEngineSetup(&a, fast.get());
        literal::setup(&b, literal.get());
    }

    // The engine's own caches and its dry chunk, which the reference does not keep, are
    // left out, and so are the stretch positions beyond kWarpMaxStretch: nothing reads
    // them, and the engine does not write them. An engine passing over silence holds its
    // reverb lines as sign bits: they are compared as it would write them back.
    bool statesEqual() const
    {
        const EnginePtr settled(new WarpEngine(*fast));
        warpSilenceEnd(settled.get());
        const auto* a = reinterpret_cast<const unsigned char*>(settled.get());
        const auto* b = reinterpret_cast<const unsigned char*>(literal.get());
        const auto same = [a, b](size_t from, size_t to) {
            return std::memcmp(a + from, b + from, to - from) == 0;
        };
        const size_t read = sizeof(float) * kWarpMaxStretch;
        const size_t stretchL = offsetof(WarpEngine, stretchL);
        const size_t stretchR = offsetof(WarpEngine, stretchR);
        return same(0, stretchL + read) && same(stretchR, stretchR + read) &&
               same(offsetof(WarpEngine, writePos), offsetof(WarpEngine, resample));
    }

    // One block through both engines, each from its own copy of the buffers. Returns false
    // on the first difference in an output, or if the engine wrote into its inputs.
    bool block(Kernel kernel, const Stereo& input, const Stereo& held, bool inPlace)
    {
        Stereo inFast = input, inLiteral = input;
        Stereo outFast = inPlace ? input : held, outLiteral = outFast;
        float* fastOutL = inPlace ? inFast.left.data() : outFast.left.data();
        float* fastOutR = inPlace ? inFast.right.data() : outFast.right.data();
        float* literalOutL = inPlace ? inLiteral.left.data() : outLiteral.left.data();
        float* literalOutR = inPlace ? inLiteral.right.data() : outLiteral.right.data();
        const auto count = static_cast<int32_t>(input.frames());
        if (kernel == Kernel::replacing) {
            warpEngineProcessReplacing(inFast.left.data(), inFast.right.data(), fastOutL, fastOutR,
                                       count, fast.get());
            literal::processReplacing(inLiteral.left.data(), inLiteral.right.data(), literalOutL,
                                      literalOutR, count, literal.get());
        } else {
            warpEngineProcess(inFast.left.data(), inFast.right.data(), fastOutL, fastOutR, count,
                              fast.get());
            literal::process(inLiteral.left.data(), inLiteral.right.data(), literalOutL, literalOutR,
                             count, literal.get());
        }
        const Stereo& fastResult = inPlace ? inFast : outFast;
        const Stereo& literalResult = inPlace ? inLiteral : outLiteral;
        const bool inputsKept = inPlace || (bitIdentical(inFast.left, input.left) &&
                                            bitIdentical(inFast.right, input.right));
        return inputsKept && bitIdentical(fastResult.left, literalResult.left) &&
               bitIdentical(fastResult.right, literalResult.right);
    }
};

// Signals that reach every branch: silence, impulses, tones, loud noise, and samples that
// are zeros of either sign or denormal, which the identity paths must treat as the
// arithmetic does.
Stereo goldenInput()
{
    Stereo s(0);
    Stereo impulses(3000);
    impulses.left[0] = 1.0f;
    impulses.left[777] = -1.0f;
    impulses.right[1500] = 0.5f;
    s.append(impulses);
    s.append(sine(6000, 93.7, 41.0, 0.8f));
    s.append(noise(6000, 21, 1.0f));
    Stereo odd = noise(4000, 22, 1.0f);
    for (size_t i = 0; i < odd.frames(); i += 3) {
        odd.left[i] = (i % 2) ? -0.0f : FLT_MIN / 8;
        odd.right[i] = (i % 2) ? -FLT_MIN / 1024 : -0.0f;
    }
    s.append(odd);
    s.append(Stereo(20000));
    return s;
}

constexpr float kPitchOneThird = 1.0f / 3.0f;

// Each test runs once on each of the engine's vector paths.
class LiteralIdentity : public OnEachPath {};

// Resampling by exactly 1, above and below; the filter off, on and denormal; reverb rings
// whose positions lie 1 (room 0), 2 (room 0.01) or at least 4 apart, and rings where only
// T15 trails T11, by 1 (room 0.008), 2 (room 0.01) or 3 (room 0.04) samples. Grains of two
// samples resample onto 3 or 5 positions, windowed or not, filtered or not, with the
// stretch cleared beyond the resampled positions (pitch 0.85) or not.
const Settings kGoldenSettings[] = {
    kDefaults,
    {1, 1, 1, 1, 1},
    {0, 0, 0, 0, 0},
    {0, 1.0f / 3.0f, 0, 0, 0},
    {0, 1, 1, 1, 0},
    {0, 1, 0, 0.5f, 0.5f},
    {0, 0.85f, 0, 0.25f, 0.36f},
    {0, 0.5f, 0.2f, 0.3f, 0.2f},
    {0, 0.1f, 0.5f, 0, 0},
    {0.45f, 1.0f / 3.0f, 0.3f, 0.5f, 0.7f},
    {1, 0.1f, 0, 0.4f, 0.95f},
    {0.05f, 0.02f, 1e-15f, 0.75f, 0.01f},
    {0.2f, 0.35f, 0.5f, 1, 0.008f},
    {0.3f, 0.6f, 0, 0.25f, 0.04f},
};

TEST_P(LiteralIdentity, GoldenInputsInEverySetting)
{
    const Stereo input = goldenInput();
    for (bool guarded : {true, false}) {
        for (Kernel kernel : {Kernel::replacing, Kernel::accumulating}) {
            for (const Settings& settings : kGoldenSettings) {
                SCOPED_TRACE(testing::Message() << "guarded " << guarded << ", kernel "
                                                << static_cast<int>(kernel) << ", warp "
                                                << settings.warp << ", pitch " << settings.pitch);
                std::optional<DenormalGuard> guard;
                if (guarded)
                    guard.emplace();
                Twins twins(settings);
                for (size_t done = 0; done < input.frames(); done += 512) {
                    const Stereo part = input.slice(done, std::min<size_t>(512, input.frames() - done));
                    ASSERT_TRUE(twins.block(kernel, part, Stereo(part.frames()), false)) << done;
                    ASSERT_TRUE(twins.statesEqual()) << done;
                }
            }
        }
    }
}

// Samples too large for any signal, in bursts and alone, enter both engines alike.
TEST_P(LiteralIdentity, HugeInputInEverySetting)
{
    Stereo input = noise(12000, 23, 1.0f);
    std::fill(input.left.begin() + 2000, input.left.begin() + 2600, 3e38f);
    std::fill(input.right.begin() + 2300, input.right.begin() + 2400, -FLT_MAX);
    for (size_t i = 5000; i < input.frames(); i += 701)
        input.left[i] = i % 2 ? 2e9f : -1.5e10f;
    const DenormalGuard guard;
    for (Kernel kernel : {Kernel::replacing, Kernel::accumulating}) {
        for (const Settings& settings : kGoldenSettings) {
            SCOPED_TRACE(testing::Message() << "kernel " << static_cast<int>(kernel) << ", warp "
                                            << settings.warp << ", pitch " << settings.pitch);
            Twins twins(settings);
            for (size_t done = 0; done < input.frames(); done += 1500) {
                const Stereo part = input.slice(done, std::min<size_t>(1500, input.frames() - done));
                ASSERT_TRUE(twins.block(kernel, part, Stereo(part.frames()), false)) << done;
                ASSERT_TRUE(twins.statesEqual()) << done;
            }
        }
    }
}

float randomSetting(std::mt19937& random)
{
    switch (random() % 6) {
    case 0: return 0.0f;
    case 1: return 1.0f;
    default: return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
    }
}

TEST_P(LiteralIdentity, RandomSettingsBlocksAndBuffers)
{
    const DenormalGuard guard;
    std::mt19937 random(20261222);
    for (int run = 0; run < 6; ++run) {
        Settings settings{randomSetting(random), randomSetting(random), randomSetting(random),
                          randomSetting(random), randomSetting(random)};
        Twins twins(settings);
        for (int b = 0; b < 150; ++b) {
            SCOPED_TRACE(testing::Message() << "run " << run << ", block " << b);
            // Each block may change some parameters; the room size more rarely, as a
            // change clears the reverb.
            switch (random() % 4) {
            case 0: settings.warp = randomSetting(random); break;
            case 1: settings.pitch = randomSetting(random); settings.filter = randomSetting(random); break;
            case 2: settings.reverbAmount = randomSetting(random); break;
            default: break;
            }
            if (random() % 20 == 0)
                settings.roomSize = randomSetting(random);
            twins.setUp(settings);

            const int32_t count = random() % 5 == 0 ? static_cast<int32_t>(random() % 3)
                                                     : static_cast<int32_t>(random() % 1500);
            const Kernel kernel = random() % 2 ? Kernel::replacing : Kernel::accumulating;
            const bool inPlace = random() % 2 == 0;
            const float level = random() % 8 == 0 ? 0.0f : 1.0f;
            const Stereo input = noise(count, random(), level);
            const Stereo held = noise(count, random(), 0.3f);
            ASSERT_TRUE(twins.block(kernel, input, held, inPlace));
            ASSERT_TRUE(twins.statesEqual());
        }
    }
}

// The low-pass of a grain's first half is carried over from the grain before only while
// the length, the coefficient and the floating-point mode hold: here the filter goes off
// and on again in each mode, and the mode changes under a steady filter. The left input
// is noise, the right one denormal samples, which only the mode decides.
TEST_P(LiteralIdentity, LowPassAcrossFilterAndModeChanges)
{
    Stereo input = noise(12 * 700, 24, 1.0f);
    for (size_t i = 0; i < input.frames(); ++i)
        input.right[i] = i % 2 ? FLT_MIN / 8 : -FLT_MIN / 16;
    Settings settings{0.3f, 0.5f, 0.5f, 0.0f, 0.5f};
    Twins twins(settings);
    for (size_t b = 0; b < 12; ++b) {
        SCOPED_TRACE(testing::Message() << "block " << b);
        std::optional<DenormalGuard> guard;
        if ((b / 3) % 2 == 0)
            guard.emplace();
        settings.filter = b % 3 == 1 ? 0.0f : 0.5f;
        twins.setUp(settings);
        const Stereo part = input.slice(b * 700, 700);
        ASSERT_TRUE(twins.block(Kernel::replacing, part, Stereo(700), false));
        ASSERT_TRUE(twins.statesEqual());
    }
}

// Whether the reverb's lines hold zeros only and the grain buffers +0 only: a state that
// silence has decayed all the way.
bool decayedToZeros(const WarpEngine& e)
{
    const auto zeros = [](const float* values, size_t count, uint32_t ignored) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t bits;
            std::memcpy(&bits, values + i, sizeof bits);
            if ((bits & ~ignored) != 0)
                return false;
        }
        return true;
    };
    for (const float* buffer : {e.inputL, e.inputR, e.outputL, e.outputR, e.grainL, e.grainR,
                                e.stretchL, e.stretchR}) {
        if (!zeros(buffer, kWarpBufferSize, 0))
            return false;
    }
    return zeros(e.reverb.lineA, kRoomReverbLineSize, 0x80000000u) &&
           zeros(e.reverb.lineB, kRoomReverbLineSize, 0x80000000u);
}

// An engine decayed to zeros passes over silence; the sound comes back at a random frame,
// and the output, cut into random blocks, matches the reference's throughout, as does
// the state. RevAmt 1 leaves no dry gain, so that a zero's sign in the lines reaches the
// output.
TEST_P(LiteralIdentity, SoundReturningAfterSilenceDecayedToZeros)
{
    const DenormalGuard guard;
    const Settings settings[] = {
        kDefaults,
        {0, kPitchOneThird, 0, 1, 0},
        {1, 1, 1, 1, 0.05f},
        {0.5f, 0.1f, 0.2f, 0.75f, 0.12f},
        {0.2f, 0.35f, 0, 1, 0.03f},
        {0.3f, 0.6f, 0.1f, 1, 0.01f},
    };
    std::mt19937 random(20261226);
    for (const Settings& s : settings) {
        // Noise, then silence until the reference's state has decayed all the way.
        Twins decayed(s);
        Stereo scratch(512);
        literal::processReplacing(noise(512, random(), 1.0f).left.data(),
                                  noise(512, random(), 1.0f).right.data(), scratch.left.data(),
                                  scratch.right.data(), 512, decayed.literal.get());
        const Stereo silence(512);
        while (!decayedToZeros(*decayed.literal)) {
            literal::processReplacing(silence.left.data(), silence.right.data(),
                                      scratch.left.data(), scratch.right.data(), 512,
                                      decayed.literal.get());
        }
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(testing::Message() << "warp " << s.warp << ", room " << s.roomSize
                                            << ", run " << run);
            Twins twins(s);
            *twins.literal = *decayed.literal;
            *twins.fast = *decayed.literal;

            Stereo input(3000 + random() % 20000);
            input.append(noise(4000, random(), 1.0f));
            bool passedOver = false;
            for (size_t done = 0; done < input.frames();) {
                const size_t count = std::min<size_t>(1 + random() % 1500, input.frames() - done);
                const Kernel kernel = random() % 2 ? Kernel::replacing : Kernel::accumulating;
                const Stereo held = noise(count, random(), 0.3f);
                ASSERT_TRUE(twins.block(kernel, input.slice(done, count), held, random() % 2 == 0))
                    << done;
                ASSERT_TRUE(twins.statesEqual()) << done;
                passedOver = passedOver || twins.fast->silence.active != 0;
                done += count;
            }
            EXPECT_TRUE(passedOver);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, LiteralIdentity, testing::ValuesIn(kEnginePaths), pathName);

}  // namespace
}  // namespace engine_test
