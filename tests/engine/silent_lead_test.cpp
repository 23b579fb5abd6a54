// The scan that decides how much of a chunk the engine passes over as silence: it must
// stop at the first sample that is not +0, in either channel, wherever that sample falls
// in the vector groups of the path that scans.
#include <gtest/gtest.h>

#include <vector>

#include "engine/warp_silence.h"
#include "tests/engine/engine_paths_fixture.h"

namespace engine_test {
namespace {

class SilentLead : public OnEachPath {};

TEST_P(SilentLead, StopsAtTheFirstSampleThatIsNotPositiveZero)
{
    const float notSilent[] = {-0.0f, 1e-45f, -1e-45f, 1.0f};
    for (const int32_t count : {0, 1, 7, 8, 9, 31, 32, 33, 63, 64, 65, 100, 512, 1024}) {
        const std::vector<float> zeros(static_cast<size_t>(count), 0.0f);
        EXPECT_EQ(warpSilentLead(zeros.data(), zeros.data(), count), count) << count;
        for (int32_t at = 0; at < count; ++at) {
            for (const float value : notSilent) {
                for (const bool left : {true, false}) {
                    std::vector<float> inL = zeros, inR = zeros;
                    (left ? inL : inR)[static_cast<size_t>(at)] = value;
                    // Sound after the first sample that counts is not looked at.
                    if (at + 1 < count)
                        (left ? inR : inL)[static_cast<size_t>(count - 1)] = 1.0f;
                    ASSERT_EQ(warpSilentLead(inL.data(), inR.data(), count), at)
                        << "count " << count << ", value " << value << (left ? ", left" : ", right");
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, SilentLead, testing::ValuesIn(kEnginePaths), pathName);

}  // namespace
}  // namespace engine_test
