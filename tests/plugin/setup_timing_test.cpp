// When the effect sets the engine up and how it calls the kernels, seen through an
// engine that records its calls in place of the real one.
#include <gtest/gtest.h>

#include <xmmintrin.h>

#include <functional>
#include <memory>

#include "plugin/effect.h"
#include "tests/plugin/fake_host.h"
#include "tests/plugin/recording_engine.h"
#include "tests/plugin/test_editors.h"

namespace {

// Compares exactly, without a tolerance, because the tests expect stored values to reach the
// engine unrounded.
bool operator==(const WarpEngineParams& a, const WarpEngineParams& b)
{
    return a.warp == b.warp && a.pitch == b.pitch && a.filter == b.filter &&
           a.reverbAmount == b.reverbAmount && a.roomSize == b.roomSize;
}

// What the engine must be given when a block runs before any parameter store.
const WarpEngineParams kDefaults{0.2f, 0.35f, 0.0f, 0.25f, 0.36f};

class SetUpTimingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The record outlives each test, and creating the effect already causes a set-up, so the
        // reset has to come before the effect is made.
        engineRecord() = EngineRecord{};
        resetFakeHost();
        effect = std::make_unique<HostedEffect>(
            createEffectInstance(fakeHostCallback, createQuietEditor));
        ASSERT_NE(effect->get(), nullptr);
    }

    // Processes in place, with the same arrays as input and output. The arrays hold 4096 samples,
    // so frames must not exceed that.
    void block(int32_t frames = 64)
    {
        effect->processReplacing(left, right, left, right, frames);
    }
    size_t setUps() const { return engineRecord().setups.size(); }
    // Needs at least one recorded set-up, since back() on an empty vector is undefined. Check
    // setUps() with an ASSERT first.
    const WarpEngineParams& lastSetUp() const { return engineRecord().setups.back(); }

    float left[4096] = {};
    float right[4096] = {};
    std::unique_ptr<HostedEffect> effect;
};

TEST_F(SetUpTimingTest, ConstructionSetsUpAZeroBlockWithZeros)
{
    ASSERT_EQ(setUps(), 1u);
    EXPECT_TRUE(engineRecord().blockWasZeroAtFirstSetUp);
    // These zeros are not the defaults; those arrive only with the first block, as the next test
    // shows.
    EXPECT_TRUE(lastSetUp() == (WarpEngineParams{0, 0, 0, 0, 0}));
    EXPECT_TRUE(engineRecord().kernels.empty());
}

TEST_F(SetUpTimingTest, FirstBlockSetsUpWithTheDefaultsThenNoMore)
{
    block();
    ASSERT_EQ(setUps(), 2u);
    EXPECT_TRUE(lastSetUp() == kDefaults);
    block();
    // The accumulating entry point is tried as well, because both must leave the engine alone when
    // nothing was stored.
    effect->process(left, right, left, right, 32);
    EXPECT_EQ(setUps(), 2u) << "no store, no set-up";
}

TEST_F(SetUpTimingTest, StoresBeforeABlockMakeOneSetUpWithTheLatestValues)
{
    block();
    // Index 0 is stored twice around a store to index 1. The one set-up that follows must carry
    // 0.75 and 1.5, with no trace of the 0.5.
    effect->setParameter(0, 0.5f);
    effect->setParameter(1, 1.5f);
    effect->setParameter(0, 0.75f);
    EXPECT_EQ(setUps(), 2u) << "stores only raise the flag";
    block();
    ASSERT_EQ(setUps(), 3u);
    EXPECT_TRUE(lastSetUp() == (WarpEngineParams{0.75f, 1.5f, 0.0f, 0.25f, 0.36f}))
        << "the effect passes its values unclamped";
    block();
    EXPECT_EQ(setUps(), 3u);
}

TEST_F(SetUpTimingTest, EveryKindOfStoreSetsUpAtTheNextBlock)
{
    block();
    struct Case {
        const char* what;
        std::function<void()> store;
    };
    // An index outside the five parameters still counts as a store, so the flag is raised even
    // though no value changes.
    const Case cases[] = {
        {"out-of-range index", [&] { effect->setParameter(7, 0.5f); }},
        {"program change", [&] { effect->dispatch(effSetProgram, 0, 3); }},
        {"automated store",
         [&] { static_cast<CEffect*>(effect->get()->object)->setParameterAutomated(2, 0.5f); }},
    };
    for (const Case& c : cases) {
        // Counted afresh for each case, so a case is judged only by the one set-up its own store
        // causes.
        const size_t before = setUps();
        c.store();
        effect->process(left, right, left, right, 16);
        EXPECT_EQ(setUps(), before + 1) << c.what;
    }
}

TEST_F(SetUpTimingTest, SampleRateSetsUpAtOnceUnlessAStoreIsPending)
{
    // Uses up the set-up that the first block makes. The count is now 2, which makes the one from
    // the sample rate the third.
    block();
    effect->dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    ASSERT_EQ(setUps(), 3u);
    EXPECT_TRUE(lastSetUp() == kDefaults);
    block();
    EXPECT_EQ(setUps(), 3u) << "a clear flag stays clear";

    effect->setParameter(4, 0.9f);
    effect->dispatch(effSetSampleRate, 0, 0, nullptr, 96000.0f);
    EXPECT_EQ(setUps(), 3u) << "a pending store is the next block's";
    // This store lands after the rate change but before the block, so the single set-up must carry
    // 0.5 and not 0.9.
    effect->setParameter(4, 0.5f);
    block();
    ASSERT_EQ(setUps(), 4u) << "a raised flag stays raised";
    EXPECT_EQ(lastSetUp().roomSize, 0.5f);

    effect->dispatch(effSetBlockSizeAndSampleRate, 0, 512, nullptr, 22050.0f);
    effect->dispatch(effMainsChanged, 0, 0);
    effect->dispatch(effMainsChanged, 0, 1);
    // With no store pending, this block would expose a flag raised by any of the three requests
    // above, as a fifth set-up.
    block();
    EXPECT_EQ(setUps(), 4u) << "the combined request, suspend and resume set nothing up";
}

TEST_F(SetUpTimingTest, KernelsRunOverTheBlockWithDenormalsFlushed)
{
    // Read before any processing and compared after both entry points have run, so a mode left
    // changed by either one shows.
    const unsigned modeBefore = _mm_getcsr();
    block(100);
    effect->process(left, right, left, right, 7);
    EXPECT_EQ(_mm_getcsr(), modeBefore) << "the host's floating-point mode is restored";

    const auto& kernels = engineRecord().kernels;
    ASSERT_EQ(kernels.size(), 2u);
    EXPECT_TRUE(kernels[0].replacing);
    EXPECT_EQ(kernels[0].count, 100);
    EXPECT_FALSE(kernels[1].replacing);
    EXPECT_EQ(kernels[1].count, 7);
    EXPECT_EQ(kernels[0].state, kernels[1].state) << "one block for the effect's life";
    EXPECT_TRUE(kernels[0].denormalsFlushed && kernels[1].denormalsFlushed);
    EXPECT_TRUE(engineRecord().setUpRanWithDenormalsFlushed);
}

}  // namespace
