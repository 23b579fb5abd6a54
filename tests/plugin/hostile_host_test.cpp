// The audio path as hosts really drive it: inputs the host keeps for itself (read-only
// pages, or a dry path it mixes later), blocks before resume and after suspend, block
// sizes from 1 to 65536, and the sample rate changed between blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include "plugin/effect.h"
#include "tests/plugin/render.h"
#include "tests/plugin/test_editors.h"

namespace {

constexpr size_t kThreeSeconds = 3 * 44100;

std::unique_ptr<HostedEffect> newEffect()
{
    resetFakeHost();
    return std::make_unique<HostedEffect>(
        createEffectInstance(fakeHostCallback, createQuietEditor));
}

// Samples on pages of their own that are made read-only once filled: a write into them
// ends the test program.
class ReadOnlySamples {
public:
    explicit ReadOnlySamples(const std::vector<float>& samples) : bytes(sizeof(float) * samples.size())
    {
#ifdef _WIN32
        memory = VirtualAlloc(nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        EXPECT_NE(memory, nullptr);
        std::memcpy(memory, samples.data(), bytes);
        DWORD previous = 0;
        EXPECT_TRUE(VirtualProtect(memory, bytes, PAGE_READONLY, &previous));
#else
        memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(memory, MAP_FAILED);
        std::memcpy(memory, samples.data(), bytes);
        EXPECT_EQ(mprotect(memory, bytes, PROT_READ), 0);
#endif
    }
    ~ReadOnlySamples()
    {
#ifdef _WIN32
        VirtualFree(memory, 0, MEM_RELEASE);
#else
        munmap(memory, bytes);
#endif
    }
    ReadOnlySamples(const ReadOnlySamples&) = delete;
    ReadOnlySamples& operator=(const ReadOnlySamples&) = delete;

    float* data() const { return static_cast<float*>(memory); }

private:
    size_t bytes;
    void* memory = nullptr;
};

// Runs frames samples through the entry point in blocks of blockSize, straight from the
// host's input buffers into its output buffers.
void processInBlocks(const HostedEffect& effect, EntryPoint entry, int32_t blockSize, float* inL,
                     float* inR, float* outL, float* outR, size_t frames)
{
    for (size_t start = 0; start < frames; start += static_cast<size_t>(blockSize)) {
        const auto count =
            static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(blockSize), frames - start));
        if (entry == EntryPoint::Replacing)
            effect.processReplacing(inL + start, inR + start, outL + start, outR + start, count);
        else
            effect.process(inL + start, inR + start, outL + start, outR + start, count);
    }
}

StereoBuffer renderFromReadOnlyInputs(const HostedEffect& effect, const StereoBuffer& input,
                                      EntryPoint entry, int32_t blockSize)
{
    const ReadOnlySamples left(input.left);
    const ReadOnlySamples right(input.right);
    StereoBuffer out(input.frames());
    processInBlocks(effect, entry, blockSize, left.data(), right.data(), out.left.data(),
                    out.right.data(), input.frames());
    return out;
}

TEST(HostileHostAudio, InputsOnReadOnlyPagesAreOnlyRead)
{
    const StereoBuffer input = makeTestSignal(kThreeSeconds);
    for (EntryPoint entry : {EntryPoint::Replacing, EntryPoint::Accumulating}) {
        const StereoBuffer expected = render(*newEffect(), input, entry, fixedBlocks(512));
        for (int32_t blockSize : {512, 65536}) {
            SCOPED_TRACE(testing::Message() << "entry " << static_cast<int>(entry) << ", blocks of "
                                            << blockSize);
            EXPECT_TRUE(renderFromReadOnlyInputs(*newEffect(), input, entry, blockSize) == expected);
        }
    }
}

// A host that mixes its input in again as a dry path, or hands it to a second plug-in,
// finds it as it was.
TEST(HostileHostAudio, InputsAreUnchangedAfterEveryBlock)
{
    const StereoBuffer input = makeTestSignal(kThreeSeconds);
    for (EntryPoint entry : {EntryPoint::Replacing, EntryPoint::Accumulating}) {
        for (int32_t blockSize : {1, 7, 512, 65536}) {
            SCOPED_TRACE(testing::Message() << "entry " << static_cast<int>(entry) << ", blocks of "
                                            << blockSize);
            StereoBuffer in = input;
            StereoBuffer out(input.frames());
            processInBlocks(*newEffect(), entry, blockSize, in.left.data(), in.right.data(),
                            out.left.data(), out.right.data(), input.frames());
            EXPECT_TRUE(in == input);
        }
    }
}

// The engine carries on across suspend and resume, and runs whether or not the host
// ever resumed: the output is the same as without those calls.
TEST(HostileHostAudio, ProcessBeforeResumeAndAfterSuspend)
{
    const StereoBuffer input = makeTestSignal(kThreeSeconds);
    for (EntryPoint entry : {EntryPoint::Replacing, EntryPoint::Accumulating}) {
        SCOPED_TRACE(static_cast<int>(entry));
        auto plain = newEffect();
        plain->dispatch(effMainsChanged, 0, 1);
        const StereoBuffer expected = render(*plain, input, entry, fixedBlocks(1000));

        auto neverResumed = newEffect();
        EXPECT_TRUE(render(*neverResumed, input, entry, fixedBlocks(1000)) == expected);

        auto toggled = newEffect();
        const StereoBuffer output =
            render(*toggled, input, entry, fixedBlocks(1000), [&](size_t start) {
                switch ((start / 1000) % 4) {
                case 0: toggled->dispatch(effMainsChanged, 0, 0); break;
                case 1: toggled->dispatch(effMainsChanged, 0, 1); break;
                case 2:
                    toggled->dispatch(effMainsChanged, 0, 0);
                    toggled->dispatch(effMainsChanged, 0, 0);
                    break;
                default: break;
                }
            });
        EXPECT_TRUE(output == expected);
    }
}

TEST(HostileHostAudio, BlocksOfOneSevenAnd65536Frames)
{
    const StereoBuffer input = makeTestSignal(kThreeSeconds);
    for (EntryPoint entry : {EntryPoint::Replacing, EntryPoint::Accumulating}) {
        const StereoBuffer expected = render(*newEffect(), input, entry, fixedBlocks(512));
        for (int32_t blockSize : {1, 7, 65536}) {
            SCOPED_TRACE(testing::Message() << "entry " << static_cast<int>(entry) << ", blocks of "
                                            << blockSize);
            auto effect = newEffect();
            effect->dispatch(effSetBlockSize, 0, 512);
            effect->dispatch(effMainsChanged, 0, 1);
            EXPECT_TRUE(render(*effect, input, entry, fixedBlocks(blockSize)) == expected);
        }
    }
}

// Any rate, sent between any two blocks, changes nothing: the engine counts in samples.
TEST(HostileHostAudio, SampleRateChangedBetweenBlocks)
{
    const StereoBuffer input = makeTestSignal(kThreeSeconds);
    const StereoBuffer expected = render(*newEffect(), input, EntryPoint::Replacing, fixedBlocks(700));
    const float rates[] = {48000.0f, 8000.0f, 192000.0f, 0.0f, -44100.0f, NAN, INFINITY, 1e-30f};
    auto effect = newEffect();
    const StereoBuffer output =
        render(*effect, input, EntryPoint::Replacing, fixedBlocks(700), [&](size_t start) {
            const float rate = rates[(start / 700) % std::size(rates)];
            effect->dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        });
    EXPECT_TRUE(output == expected);
}

}  // namespace
