// The audio path end to end through the record: the first block, set-up timing as
// the output shows it, block-size independence and hostile input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "engine/warp_engine.h"
#include "plugin/effect.h"
#include "tests/plugin/render.h"
#include "tests/plugin/test_editors.h"

namespace {

// Frames in half a second at 44100 Hz.
constexpr size_t kHalfSecond = 22050;

// Gives each render an effect with its own engine state, so no reverb tail carries over from an
// earlier one. The fake host is shared, and its record is wiped here even while an older effect
// lives.
std::unique_ptr<HostedEffect> newEffect()
{
    resetFakeHost();
    return std::make_unique<HostedEffect>(
        createEffectInstance(fakeHostCallback, createQuietEditor));
}

bool allFinite(const StereoBuffer& buffer)
{
    for (size_t i = 0; i < buffer.frames(); ++i) {
        if (!std::isfinite(buffer.left[i]) || !std::isfinite(buffer.right[i])) {
            return false;
        }
    }
    return true;
}

// Largest magnitude of either channel over the frames from up to but not including to. A NaN loses
// every comparison inside std::max and goes unseen, so the tests with hostile input check
// allFinite first.
float peak(const StereoBuffer& buffer, size_t from, size_t to)
{
    float largest = 0.0f;
    for (size_t i = from; i < to; ++i) {
        largest = std::max({largest, std::fabs(buffer.left[i]), std::fabs(buffer.right[i])});
    }
    return largest;
}

// Compares the effect with an engine set up by hand in the same order. The zero set-up comes first
// because the engine keeps state from one set-up to the next, so leaving it out could alter the
// first block.
TEST(AudioPath, FirstBlockRunsTheDefaultsOverTheZeroSetUp)
{
    const StereoBuffer input = makeTestSignal(2048);
    const StereoBuffer output = render(*newEffect(), input, EntryPoint::Replacing, fixedBlocks(2048));

    // The same engine driven by hand: zero-filled, set up with zeros, then the defaults.
    std::vector<unsigned char> block(static_cast<size_t>(warpEngineStateSize()), 0);
    auto* engine = reinterpret_cast<WarpEngine*>(block.data());
    WarpEngineParams zeros{0, 0, 0, 0, 0};
    warpEngineSetup(&zeros, engine);
    WarpEngineParams defaults{0.2f, 0.35f, 0.0f, 0.25f, 0.36f};
    warpEngineSetup(&defaults, engine);
    StereoBuffer in = input;
    StereoBuffer expected(input.frames());
    // One call over all 2048 frames, matching the single block the effect was given.
    warpEngineProcessReplacing(in.left.data(), in.right.data(), expected.left.data(),
                               expected.right.data(), 2048, engine);

    EXPECT_TRUE(output == expected);
    // Two silent outputs would also compare equal, so the render must be audible for the match to
    // mean anything.
    EXPECT_GT(peak(output, 0, 2048), 0.01f);
}

TEST(AudioPath, SampleRateChangesBetweenBlocksChangeNoOutput)
{
    const StereoBuffer input = makeTestSignal(kHalfSecond);
    auto plain = newEffect();
    const StereoBuffer expected = render(*plain, input, EntryPoint::Replacing, fixedBlocks(512));

    const float rates[] = {22050.0f, 96000.0f, 0.0f, -1.0f, 44100.0f};
    auto disturbed = newEffect();
    const StereoBuffer output =
        render(*disturbed, input, EntryPoint::Replacing, fixedBlocks(512), [&](size_t start) {
            // One rate is sent per block in rotation: start 0 picks 22050, start 512 picks 96000,
            // and start 2560 is block 5 and begins again at 22050. Zero and a negative rate take
            // their turn too.
            disturbed->dispatch(effSetSampleRate, 0, 0, nullptr, rates[(start / 512) % 5]);
        });
    EXPECT_TRUE(output == expected);
}

TEST(AudioPath, StoresUndoneBeforeABlockLeaveTheRoomAlone)
{
    // A room-size change clears the reverb. The room size moved away and back before a
    // block, with nothing or a rate change between the stores: the next block sees the
    // old value, so the tail must be left alone, which only one set-up per block from
    // the values that block sees does.
    const StereoBuffer input = makeTestSignal(kHalfSecond);
    auto steady = newEffect();
    const StereoBuffer expected = render(*steady, input, EntryPoint::Replacing, fixedBlocks(1024));

    for (const bool rateBetween : {false, true}) {
        auto nudged = newEffect();
        const StereoBuffer output =
            render(*nudged, input, EntryPoint::Replacing, fixedBlocks(1024), [&](size_t start) {
                // 8192 is 8 times 1024, so it falls on a block start. With a block size that does
                // not divide it, the stores would never happen and the test would pass without
                // checking anything.
                if (start == 8192) {
                    nudged->setParameter(4, 0.9f);
                    if (rateBetween) nudged->dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
                    // The same literal as the default room size, so the value the next block sees
                    // is equal to the old one and not merely close to it.
                    nudged->setParameter(4, 0.36f);
                }
            });
        EXPECT_TRUE(output == expected) << (rateBetween ? "a sample rate" : "nothing")
                                        << " between the stores";
    }
}

TEST(AudioPath, OutputDoesNotDependOnBlockSizes)
{
    const StereoBuffer input = makeTestSignal(kHalfSecond);
    // One pass through the list covers 9575 frames, so the 22050 frames meet the sequence more
    // than twice, with neighbouring blocks as different as 17 and 4096.
    const int32_t varying[] = {1, 300, 17, 4096, 64, 2, 1000, 4095};
    const BlockSizes sizes[] = {
        fixedBlocks(1), fixedBlocks(7), fixedBlocks(64), fixedBlocks(512), fixedBlocks(4096),
        [&](size_t block) { return varying[block % 8]; },
    };
    for (EntryPoint entry : {EntryPoint::Replacing, EntryPoint::Accumulating}) {
        // The reference uses 256 frames, a size absent from the list, so no case is compared with
        // a render of its own block size.
        const StereoBuffer expected = render(*newEffect(), input, entry, fixedBlocks(256));
        EXPECT_GT(peak(expected, 0, kHalfSecond), 0.01f);
        for (size_t s = 0; s < std::size(sizes); ++s) {
            EXPECT_TRUE(render(*newEffect(), input, entry, sizes[s]) == expected)
                << "block sizes " << s << ", entry " << static_cast<int>(entry);
        }
    }
}

TEST(AudioPath, AccumulatingAddsWhatReplacingWrites)
{
    const StereoBuffer input = makeTestSignal(8192);
    const StereoBuffer replaced = render(*newEffect(), input, EntryPoint::Replacing, fixedBlocks(512));
    // The output starts at 1.0 in this render, so process has to add to what the buffer holds;
    // overwriting it would lose the 1.0.
    const StereoBuffer added =
        render(*newEffect(), input, EntryPoint::Accumulating, fixedBlocks(512), {}, 1.0f);
    for (size_t i = 0; i < input.frames(); ++i) {
        // Compared with a small tolerance, since the sum formed here may round differently from
        // the one formed in the audio path. ASSERT stops at the first bad frame instead of
        // reporting thousands.
        ASSERT_FLOAT_EQ(added.left[i], 1.0f + replaced.left[i]) << i;
        ASSERT_FLOAT_EQ(added.right[i], 1.0f + replaced.right[i]) << i;
    }
}

TEST(AudioPath, InPlaceBuffersGiveTheSameOutput)
{
    const StereoBuffer input = makeTestSignal(8192);
    const StereoBuffer expected = render(*newEffect(), input, EntryPoint::Replacing, fixedBlocks(333));
    auto effect = newEffect();
    StereoBuffer buffer = input;
    for (size_t start = 0; start < buffer.frames(); start += 333) {
        // 333 does not divide 8192: after 24 full blocks, 7992 frames are done and the last block
        // has 200. Without the minimum it would run past the buffer's end.
        const auto frames = static_cast<int32_t>(std::min<size_t>(333, buffer.frames() - start));
        float* left = buffer.left.data() + start;
        float* right = buffer.right.data() + start;
        // Input and output are the same memory, so an input sample must be read before the output
        // for that frame is written over it.
        effect->processReplacing(left, right, left, right, frames);
    }
    EXPECT_TRUE(buffer == expected);
}

TEST(AudioPath, NonFiniteInputLeavesOutputFiniteAndDecaysToSilence)
{
    for (EntryPoint entry : {EntryPoint::Replacing, EntryPoint::Accumulating}) {
        auto effect = newEffect();
        // Parameter 3 is the reverb amount, raised from 0.25 so that a bad sample caught in the
        // reverb would be heard clearly.
        effect->setParameter(3, 0.7f);
        StereoBuffer input = makeTestSignal(3 * 44100);
        input.left[1000] = std::nanf("");
        input.right[1001] = INFINITY;
        input.left[2000] = -INFINITY;
        // The bad samples all lie before frame 4096, and silence follows for the remaining 128204
        // frames, about 2.9 seconds. A NaN kept in a feedback path would still be there at the
        // end.
        std::fill(input.left.begin() + 4096, input.left.end(), 0.0f);
        std::fill(input.right.begin() + 4096, input.right.end(), 0.0f);

        const StereoBuffer output = render(*effect, input, entry, fixedBlocks(512));
        EXPECT_TRUE(allFinite(output));
        EXPECT_GT(peak(output, 0, 4096), 0.01f);
        // Looks at the last 4410 frames, a tenth of a second. The limit is small but not zero, as
        // a tail may still be fading.
        EXPECT_LT(peak(output, output.frames() - 4410, output.frames()), 1e-4f);
    }
}

// A tenth of a second at 3e38 at the defaults: the output stays finite throughout and
// is silent again half a minute later.
TEST(AudioPath, HugeInputLeavesOutputFiniteAndSilentAgain)
{
    for (EntryPoint entry : {EntryPoint::Replacing, EntryPoint::Accumulating}) {
        auto effect = newEffect();
        StereoBuffer input(31 * 44100);
        const StereoBuffer signal = makeTestSignal(44100);
        std::copy(signal.left.begin(), signal.left.end(), input.left.begin());
        std::copy(signal.right.begin(), signal.right.end(), input.right.begin());
        // 3e38 is just below the largest float, about 3.4e38, so merely doubling it overflows to
        // infinity. The channels get opposite signs, and ordinary signal follows until frame
        // 44100.
        std::fill(input.left.begin() + 20000, input.left.begin() + 24410, 3e38f);
        std::fill(input.right.begin() + 20000, input.right.begin() + 24410, -3e38f);

        const StereoBuffer output = render(*effect, input, entry, fixedBlocks(512));
        EXPECT_TRUE(allFinite(output));
        // Exactly zero is required over the last second, so even a tiny leftover value circulating
        // in the engine fails.
        EXPECT_EQ(peak(output, output.frames() - 44100, output.frames()), 0.0f);
    }
}

TEST(AudioPath, ZeroFramesChangeNothing)
{
    const StereoBuffer input = makeTestSignal(4096);
    const StereoBuffer expected = render(*newEffect(), input, EntryPoint::Replacing, fixedBlocks(512));
    auto effect = newEffect();
    float sample = 0.5f;
    // These calls come before the first real block, while the defaults still await their set-up.
    // The render afterwards must match that of an effect that never saw them. All four pointers
    // name one variable, so a stray write shows up in it.
    effect->processReplacing(&sample, &sample, &sample, &sample, 0);
    effect->process(&sample, &sample, &sample, &sample, 0);
    EXPECT_EQ(sample, 0.5f);
    EXPECT_TRUE(render(*effect, input, EntryPoint::Replacing, fixedBlocks(512)) == expected);
}

}  // namespace
