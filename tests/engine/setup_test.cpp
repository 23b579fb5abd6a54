/*
 * Checks what a set-up writes into the caller's parameters and into the engine state, and what it
 * leaves alone. A first set-up on a zeroed engine places the write position, after which
 * processing moves the grain length to its target; a later set-up changes neither by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/engine_fixture.h"

namespace engine_test {
namespace {

struct SetupCase {
    const char* name;
    Settings given;
    Settings clamped;
    float pitchFactor;
    float filterCoef;
};

TEST(WarpEngineSetup, ClampsTheRecordInPlaceAndMapsIt)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values are held to 0..1 and NaN becomes 0. The pitch factors fit 0.5 + 1.5 * pitch, so one
    // third gives 1; the filter coefficient is the cube, so 0.5 gives 0.125.
    const SetupCase cases[] = {
        {"out of range and NaN", {-0.5f, 1.5f, nan, 0.25f, 2.0f}, {0, 1, 0, 0.25f, 1}, 2.0f, 0.0f},
        {"pitch one third", {0.2f, 1.0f / 3.0f, 0.5f, 0, 0}, {0.2f, 1.0f / 3.0f, 0.5f, 0, 0}, 1.0f,
         0.125f},
        {"pitch zero, filter one", {0, 0, 1, 1, 0.36f}, {0, 0, 1, 1, 0.36f}, 0.5f, 1.0f},
        {"infinities", {-INFINITY, INFINITY, 0, 0, 0}, {0, 1, 0, 0, 0}, 2.0f, 0.0f},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnginePtr engine(new WarpEngine{});
        WarpEngineParams params{c.given.warp, c.given.pitch, c.given.filter, c.given.reverbAmount,
                                c.given.roomSize};
        warpEngineSetup(&params, engine.get());
        EXPECT_EQ(params.warp, c.clamped.warp);
        EXPECT_EQ(params.pitch, c.clamped.pitch);
        EXPECT_EQ(params.filter, c.clamped.filter);
        EXPECT_EQ(params.reverbAmount, c.clamped.reverbAmount);
        EXPECT_EQ(params.roomSize, c.clamped.roomSize);
        EXPECT_EQ(engine->initialised, 1);
        EXPECT_EQ(engine->warp, c.clamped.warp);
        EXPECT_EQ(engine->pitchFactor, c.pitchFactor);
        EXPECT_EQ(engine->filterCoef, c.filterCoef);
        EXPECT_EQ(engine->reverb.amount, c.clamped.reverbAmount);
        EXPECT_EQ(engine->reverb.roomSize, c.clamped.roomSize);
    }
}

// The first set-up puts the write position at half the target grain length; the grain
// length then glides up to the target, one sample per sample.
TEST(WarpEngineSetup, WarpGivesTargetAndHalf)
{
    // The target is 512 * warp truncated, and the half is truncated again: 0.05 gives 25.6, so 25,
    // then 12.
    const struct {
        float warp;
        int half;
        float target;
    } cases[] = {{0.2f, 51, 102.0f}, {1.0f, 256, 512.0f}, {0.0f, 0, 0.0f}, {0.05f, 12, 25.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warp);
        EnginePtr engine(new WarpEngine{});
        setUp(engine.get(), Settings{c.warp, 0, 0, 0, 0});
        EXPECT_EQ(engine->writePos, c.half);
        // 600 samples outlast the longest glide, 512 steps, and silence is enough to drive it. The
        // write position is read first, as processing moves it.
        process(engine.get(), Kernel::replacing, Stereo(600));
        EXPECT_EQ(engine->grainLength, c.target);
    }
}

TEST(WarpEngineSetup, LaterSetUpLeavesTheGrainStateToTheKernels)
{
    // Warp 0.9 has a target of 460, so a set-up that started afresh would put the write position
    // at 230.
    EnginePtr engine = makeEngine(kDefaults);
    process(engine.get(), Kernel::replacing, noise(1000, 1, 0.5f));
    const int32_t writePos = engine->writePos;
    const float grainLength = engine->grainLength;
    setUp(engine.get(), Settings{0.9f, 0.1f, 0.3f, 0.25f, 0.36f});
    EXPECT_EQ(engine->writePos, writePos);
    EXPECT_EQ(engine->grainLength, grainLength);
}

// A caller allocating by this size gets room for the whole block, reverb lines included.
TEST(WarpEngineSetup, StateSizeIsTheBlock)
{
    EXPECT_EQ(warpEngineStateSize(), static_cast<int32_t>(sizeof(WarpEngine)));
}

}  // namespace
}  // namespace engine_test
