#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "engine/denormal_guard.h"
#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

constexpr Kernel kKernels[] = {Kernel::replacing, Kernel::accumulating};
const char* kernelName(Kernel kernel)
{
    return kernel == Kernel::replacing ? "processReplacing" : "process";
}

// The write position after a sample, where it does not simply move on by one: it went
// past the end of the grain and starts again at the grain's middle.
struct Wrap {
    int sample;
    float grainLength;
    int32_t writePos;
};

// Runs samples 0 to count - 1 through step, one at a time: after each the grain
// length is lengthAt(sample), and the write position moves on by one except at the
// listed wraps, where it lands where the wrap says. Every wrap must happen.
template <size_t wrapCount, typename Step, typename Length>
void followWrites(WarpEngine* engine, int count, const Wrap (&wraps)[wrapCount], Step step,
                  Length lengthAt)
{
    int32_t writePos = engine->writePos;
    const Wrap* wrap = wraps;
    for (int i = 0; i < count; ++i) {
        step(i);
        EXPECT_EQ(engine->grainLength, lengthAt(i)) << "sample " << i;
        if (wrap != std::end(wraps) && wrap->sample == i) {
            EXPECT_EQ(engine->grainLength, wrap->grainLength) << "sample " << i;
            writePos = wrap++->writePos;
        } else {
            ++writePos;
        }
        ASSERT_EQ(engine->writePos, writePos) << "sample " << i;
    }
    EXPECT_EQ(wrap, std::end(wraps));
}

TEST(GrainKernel, GrainLengthRampsUpAfterConstruction)
{
    // The length climbs from 0 by one a sample to the default's 102. Grains of lengths
    // 1 to 3 are 2 samples long, so the position wraps to 1 after each; from length 4
    // on it keeps ahead of the grain's end until the length holds at 102; then it wraps
    // to 51 every 51 samples.
    const Wrap wraps[] = {{1, 2, 1}, {2, 3, 1}, {103, 102, 51}, {154, 102, 51}};
    EnginePtr engine = makeEngine(kDefaults);
    Stereo sample(1);
    followWrites(engine.get(), 160, wraps,
                 [&](int) { process(engine.get(), Kernel::replacing, sample); },
                 [](int i) { return float(std::min(i + 1, 102)); });
}

TEST(GrainKernel, WarpDropShrinksTheGrainTwoSamplesEveryTwo)
{
    EnginePtr engine = makeEngine(Settings{1.0f, 0.35f, 0, 0, 0.36f});
    process(engine.get(), Kernel::replacing, noise(1000, 3, 0.5f));
    ASSERT_EQ(engine->grainLength, 512.0f);
    ASSERT_EQ(engine->writePos, 486);
    // Down to 256, one a sample. Each wrap lands on the middle of the even size at or
    // below the length: 498 for 499, 374 for 374, 280 for 281.
    const Wrap wraps[] = {{12, 499, 249}, {137, 374, 187}, {230, 281, 140}};
    setUp(engine.get(), Settings{0.5f, 0.35f, 0, 0, 0.36f});
    followWrites(engine.get(), 300, wraps,
                 [&](int i) { process(engine.get(), Kernel::replacing, noise(1, 4 + i, 0.5f)); },
                 [](int i) { return float(std::max(511 - i, 256)); });
}

// Warp 0, Pitch 1/3, Filter 0 and no reverb: grains of two samples pass unchanged, two
// samples late. The very first sample falls on the silent window end and is lost.
TEST(GrainKernel, SignalPassesTwoSamplesLateAtWarpZero)
{
    const Stereo input = noise(3000, 5, 1.0f);
    for (Kernel kernel : kKernels) {
        SCOPED_TRACE(kernelName(kernel));
        EnginePtr engine = makeEngine(Settings{0, 1.0f / 3.0f, 0, 0, 0.36f});
        const Stereo out = processInBlocks(engine.get(), kernel, input, {1, 100, 37});
        EXPECT_EQ(out.left[0], 0.0f);
        EXPECT_EQ(out.left[1], 0.0f);
        EXPECT_EQ(out.left[2], 0.0f);
        EXPECT_EQ(out.right[2], 0.0f);
        for (size_t i = 3; i < input.frames(); ++i) {
            ASSERT_EQ(out.left[i], input.left[i - 2]) << i;
            ASSERT_EQ(out.right[i], input.right[i - 2]) << i;
        }
    }
}

TEST(GrainKernel, UnitImpulseAfterTheFirstSampleComesOutTwoLater)
{
    for (Kernel kernel : kKernels) {
        SCOPED_TRACE(kernelName(kernel));
        EnginePtr engine = makeEngine(Settings{0, 1.0f / 3.0f, 0, 0, 0});
        Stereo impulses(40);
        impulses.left[0] = 1.0f;
        impulses.left[10] = 1.0f;
        impulses.right[25] = 1.0f;
        const Stereo out = process(engine.get(), kernel, impulses);
        Stereo expected(40);
        expected.left[12] = 1.0f;
        expected.right[27] = 1.0f;
        EXPECT_EQ(out.left, expected.left);
        EXPECT_EQ(out.right, expected.right);
    }
}

TEST(GrainKernel, ReplacingInPlaceEqualsSeparateBuffers)
{
    const Stereo input = noise(5000, 6, 0.7f);
    for (const Settings& settings : {kDefaults, Settings{0.7f, 0.1f, 0.6f, 0.8f, 0.05f}}) {
        EnginePtr separate = makeEngine(settings);
        EnginePtr inPlace = makeEngine(settings);
        Stereo in = input;
        Stereo out(input.frames());
        Stereo shared = input;
        for (size_t done = 0; done < input.frames(); done += 500) {
            warpEngineProcessReplacing(in.left.data() + done, in.right.data() + done,
                                       out.left.data() + done, out.right.data() + done, 500,
                                       separate.get());
            warpEngineProcessReplacing(shared.left.data() + done, shared.right.data() + done,
                                       shared.left.data() + done, shared.right.data() + done, 500,
                                       inPlace.get());
        }
        EXPECT_TRUE(bitIdentical(shared.left, out.left));
        EXPECT_TRUE(bitIdentical(shared.right, out.right));
        EXPECT_EQ(std::memcmp(separate.get(), inPlace.get(), sizeof(WarpEngine)), 0);
    }
}

// The host's inputs are only read, in blocks shorter and longer than the engine's chunk.
TEST(GrainKernel, KernelsNeverWriteTheInputs)
{
    const Stereo input = noise(5600, 7, 0.5f);
    for (Kernel kernel : kKernels) {
        SCOPED_TRACE(kernelName(kernel));
        EnginePtr engine = makeEngine(Settings{0.3f, 0.6f, 0.2f, 1.0f, 0.2f});
        const Stereo in = input;
        Stereo out(input.frames());
        for (size_t at = 0, block = 0; at < input.frames(); ++block) {
            const int32_t frames = block % 2 == 0 ? 300 : 2500;
            if (kernel == Kernel::replacing)
                warpEngineProcessReplacing(in.left.data() + at, in.right.data() + at,
                                           out.left.data() + at, out.right.data() + at, frames,
                                           engine.get());
            else
                warpEngineProcess(in.left.data() + at, in.right.data() + at, out.left.data() + at,
                                  out.right.data() + at, frames, engine.get());
            at += static_cast<size_t>(frames);
        }
        EXPECT_TRUE(bitIdentical(in.left, input.left));
        EXPECT_TRUE(bitIdentical(in.right, input.right));
        EXPECT_GT(*std::max_element(out.left.begin(), out.left.end()), 0.01f);
    }
}

TEST(GrainKernel, NothingHappensForNoSamplesOrBeforeTheFirstSetUp)
{
    EnginePtr engine = makeEngine(kDefaults);
    process(engine.get(), Kernel::replacing, noise(700, 8, 0.5f));
    EnginePtr fresh(new WarpEngine{});
    for (WarpEngine* state : {engine.get(), fresh.get()}) {
        for (Kernel kernel : kKernels) {
            const std::vector<unsigned char> before(reinterpret_cast<unsigned char*>(state),
                                                    reinterpret_cast<unsigned char*>(state + 1));
            float inL[4] = {1, 1, 1, 1}, inR[4] = {1, 1, 1, 1};
            float outL[4] = {2, 2, 2, 2}, outR[4] = {2, 2, 2, 2};
            const int32_t count = state == fresh.get() ? 4 : (kernel == Kernel::replacing ? 0 : -3);
            if (kernel == Kernel::replacing)
                warpEngineProcessReplacing(inL, inR, outL, outR, count, state);
            else
                warpEngineProcess(inL, inR, outL, outR, count, state);
            EXPECT_EQ(std::memcmp(before.data(), state, sizeof(WarpEngine)), 0);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(inL[i], 1.0f);
                EXPECT_EQ(outL[i], 2.0f);
                EXPECT_EQ(outR[i], 2.0f);
            }
        }
    }
}

TEST(GrainKernel, AccumulatingAddsOntoWhatTheOutputsHeld)
{
    const Stereo input = noise(3000, 9, 0.5f);
    EnginePtr replacing = makeEngine(kDefaults);
    EnginePtr accumulating = makeEngine(kDefaults);
    const Stereo result = process(replacing.get(), Kernel::replacing, input);
    Stereo in = input;
    Stereo held = noise(3000, 10, 1.0f);
    std::fill(held.left.begin(), held.left.begin() + 1000, 1.0f);
    Stereo out = held;
    warpEngineProcess(in.left.data(), in.right.data(), out.left.data(), out.right.data(), 3000,
                      accumulating.get());
    for (size_t i = 0; i < input.frames(); ++i) {
        ASSERT_EQ(out.left[i], held.left[i] + result.left[i]) << i;
        ASSERT_EQ(out.right[i], held.right[i] + result.right[i]) << i;
    }
    EXPECT_TRUE(bitIdentical(in.left, input.left));
}

bool allZero(const std::vector<float>& v)
{
    return std::all_of(v.begin(), v.end(), [](float x) { return x == 0.0f; });
}

// Warp 1, Pitch 0.1 and no reverb while a tone plays; Warp then drops to 0.05. The
// squeezed grains of 24 samples must not pick up what the long grains left beyond them:
// silence afterwards is exact silence.
TEST(GrainKernel, SilenceAfterAWarpDropIsSilent)
{
    for (Kernel kernel : kKernels) {
        SCOPED_TRACE(kernelName(kernel));
        EnginePtr engine = makeEngine(Settings{1.0f, 0.1f, 0, 0, 0.36f});
        process(engine.get(), kernel, sine(8000, 91.3, 57.1, 0.9f));
        setUp(engine.get(), Settings{0.05f, 0.1f, 0, 0, 0.36f});
        process(engine.get(), kernel, sine(4000, 91.3, 57.1, 0.9f));
        const Stereo tail = process(engine.get(), kernel, Stereo(20000));
        EXPECT_TRUE(allZero(tail.slice(200, 19800).left));
        EXPECT_TRUE(allZero(tail.slice(200, 19800).right));
    }
}

TEST(GrainKernel, NonFiniteInputIsSilence)
{
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), INFINITY, -INFINITY};
    for (Kernel kernel : kKernels) {
        SCOPED_TRACE(kernelName(kernel));
        const DenormalGuard guard;
        EnginePtr engine = makeEngine(Settings{0.2f, 0.35f, 0.5f, 0.5f, 0.0f});
        Stereo input = sine(20000, 100.0, 77.0, 0.5f);
        for (size_t i = 1000; i < input.frames(); i += 997) {
            input.left[i] = bad[i % 3];
            input.right[i + 3] = bad[(i + 1) % 3];
        }
        const Stereo out = process(engine.get(), kernel, input);
        EXPECT_TRUE(std::all_of(out.left.begin(), out.left.end(), [](float x) { return std::isfinite(x); }));
        EXPECT_TRUE(std::all_of(out.right.begin(), out.right.end(), [](float x) { return std::isfinite(x); }));

        // The smallest room rings out within a second of silence.
        const Stereo tail = process(engine.get(), kernel, Stereo(60000));
        EXPECT_TRUE(allZero(tail.slice(50000, 10000).left));
        EXPECT_TRUE(allZero(tail.slice(50000, 10000).right));
    }
}

// Warp 0, Pitch 1/3, Filter 0 and no reverb pass each sample two samples late, as it
// entered the engine: up to 1e9 as it is, beyond that as silence.
TEST(GrainKernel, InputBeyondTheLoudestSampleIsSilence)
{
    const struct {
        float in;
        float entered;
    } cases[] = {
        {1e9f, 1e9f},
        {-999999936.0f, -999999936.0f},
        {1.0000001e9f, 0.0f},
        {3e38f, 0.0f},
        {-FLT_MAX, 0.0f},
        {INFINITY, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (Kernel kernel : kKernels) {
        SCOPED_TRACE(kernelName(kernel));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.in);
            EnginePtr engine = makeEngine(Settings{0, 1.0f / 3.0f, 0, 0, 0});
            Stereo input(20, 0.25f);
            input.left[10] = c.in;
            input.right[11] = -c.in;
            const Stereo out = process(engine.get(), kernel, input);
            EXPECT_EQ(out.left[12], c.entered);
            EXPECT_EQ(out.right[13], -c.entered);
            EXPECT_EQ(out.left[14], 0.25f);
        }
    }
}

bool allFinite(const float* values, size_t count)
{
    return std::all_of(values, values + count, [](float x) { return std::isfinite(x); });
}

// The largest magnitude in the engine's buffers and lines; NaN if any value is NaN.
float largestStateValue(const WarpEngine& e)
{
    float largest = 0.0f;
    const auto scan = [&largest](const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i)
            largest = std::isnan(values[i]) ? values[i] : std::max(largest, std::fabs(values[i]));
    };
    for (const float* buffer : {e.inputL, e.inputR, e.outputL, e.outputR, e.grainL, e.grainR,
                                e.stretchL, e.stretchR})
        scan(buffer, kWarpBufferSize);
    scan(e.reverb.lineA, kRoomReverbLineSize);
    scan(e.reverb.lineB, kRoomReverbLineSize);
    return largest;
}

bool stateFinite(const WarpEngine& e) { return std::isfinite(largestStateValue(e)); }

// A tenth of a second at 3e38, or one FLT_MAX sample every 1000 frames, in an ordinary
// signal: the output is the signal's with silence in their place, and nothing
// non-finite stays in the engine.
TEST(GrainKernel, HugeInputActsAsSilence)
{
    Stereo burst = sine(44100, 100.0, 77.0, 0.5f);
    Stereo burstSilenced = burst;
    for (size_t i = 10000; i < 14410; ++i) {
        burst.left[i] = 3e38f;
        burst.right[i] = -3e38f;
        burstSilenced.left[i] = 0.0f;
        burstSilenced.right[i] = 0.0f;
    }
    Stereo sparse = noise(44100, 12, 0.5f);
    Stereo sparseSilenced = sparse;
    for (size_t i = 500; i < sparse.frames(); i += 1000) {
        sparse.left[i] = FLT_MAX;
        sparse.right[i] = i % 2000 == 500 ? -FLT_MAX : FLT_MAX;
        sparseSilenced.left[i] = 0.0f;
        sparseSilenced.right[i] = 0.0f;
    }
    const Settings settings[] = {kDefaults, {1, 1, 1, 1, 1}, {0, 0, 0, 1, 0.95f},
                                 {0.6f, 0.05f, 0.4f, 0.8f, 0.7f}};
    const DenormalGuard guard;
    for (Kernel kernel : kKernels) {
        for (const auto& [input, silenced] : {std::pair{&burst, &burstSilenced},
                                              std::pair{&sparse, &sparseSilenced}}) {
            for (const Settings& s : settings) {
                SCOPED_TRACE(testing::Message() << kernelName(kernel) << ", warp " << s.warp
                                                << ", room " << s.roomSize
                                                << (input == &burst ? ", burst" : ", sparse"));
                EnginePtr engine = makeEngine(s);
                EnginePtr reference = makeEngine(s);
                const Stereo out = processInBlocks(engine.get(), kernel, *input, {512});
                const Stereo expected = processInBlocks(reference.get(), kernel, *silenced, {512});
                EXPECT_TRUE(bitIdentical(out.left, expected.left));
                EXPECT_TRUE(bitIdentical(out.right, expected.right));
                EXPECT_TRUE(stateFinite(*engine));
            }
        }
    }
}

// The loudest input that enters, with signs at random, at settings where the grains
// overlap most and the room rings longest: every value of the engine stays finite, and
// within a factor of 1e6 of the input, far inside the float range.
TEST(GrainKernel, LoudestInputKeepsTheStateFinite)
{
    std::mt19937 random(99);
    Stereo input(10 * 44100);
    for (size_t i = 0; i < input.frames(); ++i) {
        input.left[i] = random() % 2 ? 1e9f : -1e9f;
        input.right[i] = random() % 2 ? 1e9f : -1e9f;
    }
    const DenormalGuard guard;
    for (const Settings& s : {Settings{0, 0, 0, 1, 1}, Settings{1, 0, 0, 1, 1},
                              Settings{0.05f, 0.02f, 0, 1, 1}, Settings{0.5f, 1, 0, 1, 0.95f}}) {
        SCOPED_TRACE(s.warp);
        EnginePtr engine = makeEngine(s);
        const Stereo out = processInBlocks(engine.get(), Kernel::replacing, input, {512});
        EXPECT_TRUE(allFinite(out.left.data(), out.frames()));
        EXPECT_TRUE(allFinite(out.right.data(), out.frames()));
        EXPECT_LT(largestStateValue(*engine), 1e15f);
    }
}

// With the parameters unchanged, how the stream is cut into blocks does not matter.
TEST(GrainKernel, OutputDoesNotDependOnBlockSize)
{
    const Stereo input = noise(12000, 11, 0.8f);
    const std::vector<std::vector<int32_t>> cuts = {{1}, {7}, {64}, {512}, {4096}, {3, 250, 1, 999, 64}};
    for (const Settings& settings : {kDefaults, Settings{0.9f, 0.05f, 0.7f, 0.6f, 0.02f}}) {
        for (Kernel kernel : kKernels) {
            SCOPED_TRACE(kernelName(kernel));
            EnginePtr whole = makeEngine(settings);
            const Stereo reference = process(whole.get(), kernel, input);
            for (const auto& cut : cuts) {
                SCOPED_TRACE(cut.size() == 1 ? cut[0] : -1);
                EnginePtr blocks = makeEngine(settings);
                const Stereo out = processInBlocks(blocks.get(), kernel, input, cut);
                EXPECT_TRUE(bitIdentical(out.left, reference.left));
                EXPECT_TRUE(bitIdentical(out.right, reference.right));
            }
        }
    }
}

}  // namespace
}  // namespace engine_test
