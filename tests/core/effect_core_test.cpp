// The effect core on its own: where stored values land, its texts, and its audio
// path through separate and shared buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/effect_core.h"
#include "tests/plugin/test_signal.h"

namespace {

// Gathers what parameter() answers in index order, so one comparison covers all kNumParams values.
// The comparison is exact float equality, not a tolerance.
std::vector<float> liveValues(const CEffectCore& core)
{
    std::vector<float> values;
    for (int32_t i = 0; i < kNumParams; ++i) values.push_back(core.parameter(i));
    return values;
}

TEST(EffectCore, StoresLandInTheProgramCurrentAtTheStoreAndSwitchesWriteNoProgram)
{
    CEffectCore core;
    EXPECT_EQ(liveValues(core), (std::vector<float>{0.2f, 0.35f, 0.0f, 0.25f, 0.36f}));
    EXPECT_EQ(core.currentProgram(), 0);

    ASSERT_TRUE(core.selectProgram(5));
    core.storeParameter(2, 0.8f);
    // Index 9 lies past the five parameters; the exact comparison after the switch back shows that
    // this store changed nothing.
    core.storeParameter(9, 0.5f);
    ASSERT_TRUE(core.selectProgram(4));
    EXPECT_EQ(liveValues(core), std::vector<float>(kNumParams, 0.0f)) << "program 4 is untouched";
    ASSERT_TRUE(core.selectProgram(5));
    EXPECT_EQ(liveValues(core), (std::vector<float>{0, 0, 0.8f, 0, 0}));

    EXPECT_TRUE(core.copyCurrentProgram(9));
    // Programs 64 and -1 are refused, and program 5 stays current after both refusals.
    EXPECT_FALSE(core.copyCurrentProgram(64));
    EXPECT_FALSE(core.selectProgram(-1));
    EXPECT_EQ(core.currentProgram(), 5);
    // Program 0 still holds its starting values, so neither the stores made under program 5 nor
    // the switches wrote to it.
    ASSERT_TRUE(core.selectProgram(0));
    EXPECT_EQ(liveValues(core), (std::vector<float>{0.2f, 0.35f, 0.0f, 0.25f, 0.36f}));
    ASSERT_TRUE(core.selectProgram(9));
    EXPECT_EQ(liveValues(core), (std::vector<float>{0, 0, 0.8f, 0, 0}));
}

TEST(EffectCore, TextsAreCutToTheCapacityGiven)
{
    CEffectCore core;
    core.renameCurrentProgram("A name longer than any program holds");
    char text[64];
    ASSERT_TRUE(core.programName(0, text, sizeof text));
    // The buffer has room for 64, so this cut to 27 characters comes from the program's own name
    // storage.
    EXPECT_STREQ(text, "A name longer than any prog");
    // The capacity counts the terminator: 5 leaves four characters and the null.
    ASSERT_TRUE(core.programName(0, text, 5));
    EXPECT_STREQ(text, "A na");
    EXPECT_FALSE(core.programName(64, text, sizeof text));

    core.storeParameter(3, 12345.5f);
    ASSERT_TRUE(core.displayText(3, text, sizeof text));
    EXPECT_STREQ(text, "12345.50000");
    // The fill exposes a write past the capacity: with 4 given, "123" and its null take text[0] to
    // text[3], and text[4] must still be '#'. The comparison passes a length of 5 because the null
    // sits inside it.
    std::memset(text, '#', sizeof text);
    ASSERT_TRUE(core.displayText(3, text, 4));
    EXPECT_EQ(std::string(text, 5), std::string("123\0#", 5));
    EXPECT_FALSE(core.displayText(5, text, sizeof text));
    EXPECT_FALSE(core.displayText(-1, text, sizeof text));
}

TEST(EffectCore, InPlaceAndSeparateBuffersSoundAlikeAndNoFramesIsNothing)
{
    const StereoBuffer input = makeTestSignal(3000);
    CEffectCore separate;
    CEffectCore inPlace;
    StereoBuffer out(3000);
    StereoBuffer shared = input;
    separate.storeParameter(1, 0.7f);
    inPlace.storeParameter(1, 0.7f);
    // Three blocks of 1000 frames make the cores carry their state from one call to the next.
    for (size_t start = 0; start < 3000; start += 1000) {
        separate.processReplacing(input.left.data() + start, input.right.data() + start,
                                  out.left.data() + start, out.right.data() + start, 1000);
        // Only this core gets a call with no frames before each block. Had it touched a sample or
        // moved the state on, the final comparison would differ.
        inPlace.processReplacing(shared.left.data() + start, shared.right.data() + start,
                                 shared.left.data() + start, shared.right.data() + start, 0);
        inPlace.processReplacing(shared.left.data() + start, shared.right.data() + start,
                                 shared.left.data() + start, shared.right.data() + start, 1000);
    }
    EXPECT_TRUE(out == shared);
}

}  // namespace
