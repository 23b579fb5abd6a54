// The per-sample loops of render: four frames at a time with a scalar tail, so every
// length from 0 to past two groups is tried, with the odd values at every position.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "host/sample_loops.h"

namespace {

using ::testing::ElementsAreArray;

std::vector<float> ramp(int64_t count, float start) {
    std::vector<float> samples;
    for (int64_t i = 0; i < count; ++i) samples.push_back(start + static_cast<float>(i));
    return samples;
}

// Consecutive ramp values make every sample distinct, so one that lands in the wrong slot cannot
// pass. Frame 3 of the interleaved data, for instance, holds 7 and 8, matching 1 + 2 * 3 and 2 + 2
// * 3.
TEST(SampleLoops, SplitAndMergeStereoKeepEveryFrameInPlace) {
    for (int64_t frames = 0; frames <= 11; ++frames) {
        const std::vector<float> interleaved = ramp(2 * frames, 1.0f);
        std::vector<float> left(frames), right(frames), merged(2 * frames);
        splitStereo(interleaved.data(), left.data(), right.data(), frames);
        for (int64_t i = 0; i < frames; ++i) {
            EXPECT_EQ(left[i], 1.0f + 2 * i) << frames;
            EXPECT_EQ(right[i], 2.0f + 2 * i) << frames;
        }
        mergeStereo(left.data(), right.data(), merged.data(), frames);
        EXPECT_THAT(merged, ElementsAreArray(interleaved)) << frames;
    }
}

TEST(SampleLoops, OneChannelOfThreeGoesOutAndBackIn) {
    const std::vector<float> interleaved = ramp(3 * 7, 0.0f);
    // The ramp starts at 0, so -1 never occurs in it: a slot still at -1 was not written, which
    // shows copyChannelIn leaves channels 0 and 2 alone.
    std::vector<float> middle(7), rebuilt(3 * 7, -1.0f);
    copyChannelOut(interleaved.data(), 3, 1, middle.data(), 7);
    EXPECT_THAT(middle, ElementsAreArray({1.0f, 4.0f, 7.0f, 10.0f, 13.0f, 16.0f, 19.0f}));
    copyChannelIn(middle.data(), rebuilt.data(), 3, 1, 7);
    for (size_t i = 0; i < rebuilt.size(); ++i) EXPECT_EQ(rebuilt[i], i % 3 == 1 ? interleaved[i] : -1.0f) << i;
}

TEST(SampleLoops, MeasureCountsNonFiniteSamplesAndPeaksTheRest) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int64_t count = 1; count <= 11; ++count) {
        for (int64_t at = 0; at < count; ++at) {
            for (const float odd : {nan, inf, -inf}) {
                std::vector<float> samples(count, 0.25f);
                samples[count - 1] = -0.75f;  // the peak, negative, in the tail where there is one
                // When the odd value takes the last slot, the peak moves to the front. With a
                // count of 1 both are the same slot, the next line overwrites it and no finite
                // sample is left.
                if (at == count - 1) samples[0] = -0.75f;
                samples[at] = odd;
                // Starts above the 0.25 filler and below the 0.75 peak, so the result shows that
                // an incoming peak is kept and only raised. With a count of 1 it stays at 0.5.
                float peak = 0.5f;
                EXPECT_EQ(measureSamples(samples.data(), count, peak), 1) << count << " " << at;
                EXPECT_EQ(peak, count == 1 ? 0.5f : 0.75f) << count << " " << at;
                zeroNonFinite(samples.data(), count);
                EXPECT_EQ(samples[at], 0.0f);
            }
        }
    }
    // An empty run must count nothing and leave the peak as it was, even with a null pointer.
    float peak = 0.0f;
    EXPECT_EQ(measureSamples(nullptr, 0, peak), 0);
    EXPECT_EQ(peak, 0.0f);
}

}  // namespace
