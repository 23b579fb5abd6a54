#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/room_reverb.h"
#include "tests/engine/engine_paths_fixture.h"

namespace {

std::unique_ptr<RoomReverb> makeReverb(float amount, float roomSize)
{
    std::unique_ptr<RoomReverb> reverb(new RoomReverb{});
    roomReverbSetup(amount, roomSize, reverb.get());
    return reverb;
}

// Scans the full capacity of both lines, not just the ring length in use. A zero of either sign
// counts as silent; a NaN does not.
bool linesSilent(const RoomReverb& reverb)
{
    const auto zero = [](float v) { return v == 0.0f; };
    return std::all_of(reverb.lineA, reverb.lineA + kRoomReverbLineSize, zero) &&
           std::all_of(reverb.lineB, reverb.lineB + kRoomReverbLineSize, zero);
}

TEST(RoomReverb, RoomSizeSetsLengthAndTaps)
{
    // The lengths fit 421 + 22000 * roomSize: 0.36 gives 421 + 7920 = 8341. The taps grow with the
    // length and stay below it.
    const struct {
        float roomSize;
        int32_t length;
        std::vector<int32_t> taps;
    } cases[] = {
        {0.0f, 421, {3, 51, 80, 132, 186, 216, 276, 303, 161, 177, 320, 377, 166, 174, 342, 376}},
        {0.36f,
         8341,
         {74, 1017, 1595, 2620, 3701, 4281, 5474, 6016, 3201, 3513, 6350, 7482, 3305, 3449, 6786,
          7462}},
        {1.0f,
         22421,
         {200, 2735, 4290, 7044, 9948, 11510, 14715, 16173, 8606, 9443, 17071, 20111, 8886, 9271,
          18242, 20058}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.roomSize);
        const auto reverb = makeReverb(0.5f, c.roomSize);
        EXPECT_EQ(reverb->initialised, 1);
        EXPECT_EQ(reverb->length, c.length);
        EXPECT_EQ(reverb->writeIndex, 1);
        EXPECT_EQ(std::vector<int32_t>(reverb->taps, reverb->taps + kRoomReverbTapCount), c.taps);
    }
}

// Into silent lines the first tick can only pass the dry signal, scaled by the dry gain.
TEST(RoomReverb, AmountSetsTheDryGain)
{
    // The dry gain is 1 up to an amount of 0.5, then falls to 0 at 1: at 0.75 it is 0.5, so 0.8
    // comes out as 0.4.
    const struct {
        float amount;
        float dryOut;
    } cases[] = {{0.0f, 0.8f}, {0.25f, 0.8f}, {0.5f, 0.8f}, {0.75f, 0.4f}, {1.0f, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amount);
        const auto reverb = makeReverb(c.amount, 0.36f);
        float outL = 0.0f;
        float outR = 0.0f;
        roomReverbTick(0.8f, -0.8f, &outL, &outR, reverb.get());
        EXPECT_EQ(outL, c.dryOut);
        EXPECT_EQ(outR, -c.dryOut);
    }
}

TEST(RoomReverb, ImpulseReachesTheLeftThroughT11AndTheRightThroughTheCouplings)
{
    // Amount 1 removes the dry signal, so whatever comes out has passed through the lines. Only
    // the left input gets the impulse, so the sound on the right, six ticks after the left, must
    // have crossed over.
    const auto reverb = makeReverb(1.0f, 0.0f);
    constexpr int kTicks = 200;
    std::vector<float> left(kTicks, 0.0f);
    std::vector<float> right(kTicks, 0.0f);
    for (int i = 0; i < kTicks; ++i)
        roomReverbTick(i == 0 ? 1.0f : 0.0f, 0.0f, &left[i], &right[i], reverb.get());

    const auto firstNonZero = [](const std::vector<float>& v) {
        return std::find_if(v.begin(), v.end(), [](float x) { return x != 0.0f; }) - v.begin();
    };
    EXPECT_EQ(firstNonZero(left), 46);
    EXPECT_FLOAT_EQ(left[46], -0.3f);
    EXPECT_EQ(firstNonZero(right), 52);
}

TEST(RoomReverb, OnlyARoomSizeChangeClearsTheTail)
{
    const auto reverb = makeReverb(0.5f, 0.36f);
    std::vector<float> dry(3000, 0.0f);
    dry[0] = 1.0f;
    std::vector<float> outL(dry.size());
    std::vector<float> outR(dry.size());
    roomReverbBlock(dry.data(), dry.data(), outL.data(), outR.data(), 3000, reverb.get());
    // 3000 samples are less than one lap of the 8341-sample ring, so the index is away from 1 and
    // a reset would show.
    const int32_t writeIndex = reverb->writeIndex;
    const std::vector<float> lineA(reverb->lineA, reverb->lineA + kRoomReverbLineSize);

    roomReverbSetup(1.0f, 0.36f, reverb.get());
    EXPECT_EQ(reverb->amount, 1.0f);
    EXPECT_EQ(reverb->writeIndex, writeIndex);
    EXPECT_EQ(std::vector<float>(reverb->lineA, reverb->lineA + kRoomReverbLineSize), lineA);
    EXPECT_FALSE(linesSilent(*reverb));

    // 421 + 22000 * 0.36001 still truncates to 8341, yet the lines are cleared: the room size
    // decides, not the length it gives.
    roomReverbSetup(1.0f, 0.36001f, reverb.get());
    EXPECT_TRUE(linesSilent(*reverb));
    EXPECT_EQ(reverb->writeIndex, 1);
    EXPECT_EQ(reverb->length, 8341);
}

// The block form overwrites, the tick adds; the same dry input gives the same signal,
// and the block reads each dry sample before writing the output that may share it. A
// tick is one sample alone; the block groups neighbouring samples as the ring allows. The
// rooms give each grouping: T15 trails T11, W trails T0 and T13 trails T9, all closer than
// 4 (room 0), or only the first two (0.003); those three pairs closer than 8 and the next
// one 7 (0.008) or 8 (0.01, 0.015) apart; only T15 trailing T11 closer than 8, by 2 where
// the next pairs lie exactly 8 apart (0.03), by 3 (0.04), 4 (0.05) or 7 (0.12); and no
// two positions closer than 8 (0.125 and up).
class RoomReverbOnEachPath : public engine_test::OnEachPath {};

TEST_P(RoomReverbOnEachPath, BlockAndTicksAgreeInPlaceOrNot)
{
    std::vector<float> dryL(5000);
    std::vector<float> dryR(5000);
    for (size_t i = 0; i < dryL.size(); ++i) {
        dryL[i] = static_cast<float>((i * 7919 % 1000) / 1000.0 - 0.5);
        dryR[i] = static_cast<float>((i * 104729 % 1000) / 1000.0 - 0.5);
    }
    for (float room :
         {0.0f, 0.003f, 0.008f, 0.01f, 0.015f, 0.03f, 0.04f, 0.05f, 0.12f, 0.125f, 0.36f, 1.0f}) {
        SCOPED_TRACE(room);
        const auto byTicks = makeReverb(0.7f, room);
        const auto byBlock = makeReverb(0.7f, room);
        const auto inPlace = makeReverb(0.7f, room);
        std::vector<float> tickL(dryL.size(), 0.0f), tickR(dryL.size(), 0.0f);
        std::vector<float> blockL(dryL.size(), 9.0f), blockR(dryL.size(), 9.0f);
        std::vector<float> placeL = dryL, placeR = dryR;
        for (size_t i = 0; i < dryL.size(); ++i)
            roomReverbTick(dryL[i], dryR[i], &tickL[i], &tickR[i], byTicks.get());
        roomReverbBlock(dryL.data(), dryR.data(), blockL.data(), blockR.data(), 5000,
                        byBlock.get());
        roomReverbBlock(placeL.data(), placeR.data(), placeL.data(), placeR.data(), 5000,
                        inPlace.get());
        EXPECT_EQ(blockL, tickL);
        EXPECT_EQ(blockR, tickR);
        EXPECT_EQ(placeL, tickL);
        EXPECT_EQ(placeR, tickR);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RoomReverbOnEachPath, testing::ValuesIn(engine_test::kEnginePaths),
                         engine_test::pathName);

// The tick neither adds its dry input of 1 to the 0.25 nor moves the write index, which a set-up
// would have put at 1.
TEST(RoomReverb, DoesNothingBeforeItsFirstSetUp)
{
    std::unique_ptr<RoomReverb> reverb(new RoomReverb{});
    float outL = 0.25f;
    float outR = 0.25f;
    roomReverbTick(1.0f, 1.0f, &outL, &outR, reverb.get());
    EXPECT_EQ(outL, 0.25f);
    EXPECT_EQ(reverb->writeIndex, 0);
}

}  // namespace
