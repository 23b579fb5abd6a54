#include "editor/key_steps.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

struct StepCase {
    int function;
    float direction;
    float value;
    float keySteps;
    float expected;
    uint32_t stepArgument = 0;
};

class KeyStepTableTest : public testing::TestWithParam<StepCase> {};

TEST_P(KeyStepTableTest, StepsToTheExpectedValue) {
    const StepCase& c = GetParam();
    float result = KeyStepTable[c.function](c.direction, c.value, c.keySteps, c.stepArgument);
    EXPECT_FLOAT_EQ(result, c.expected) << "function " << c.function << " d " << c.direction
                                        << " v " << c.value << " s " << c.keySteps;
}

// Values given as count / s, so each case reads as "from count i".
constexpr float at(double count, double s) { return float(count / s); }
// The value whose fourth power times s is the count.
float quarticAt(double count, double s) { return float(std::pow(count / s, 0.25)); }

uint32_t floatBits(float f) { return std::bit_cast<uint32_t>(f); }

INSTANTIATE_TEST_SUITE_P(
    Borders, KeyStepTableTest,
    testing::Values(
        // 0: the step index is rounded first.
        StepCase{0, +1, 0.5f, 10, 0.6f}, StepCase{0, +1, 0.46f, 10, 0.6f},
        StepCase{0, -1, 0.5f, 100, 0.49f},
        // 1: coarse up to 850, the band 851..860 jumps up to 861, fine above 860.
        StepCase{1, +1, at(850, 1000), 1000, at(860, 1000)},
        StepCase{1, +1, at(851, 1000), 1000, at(861, 1000)},
        StepCase{1, -1, at(851, 1000), 1000, at(841, 1000)},
        StepCase{1, +1, at(860, 1000), 1000, at(861, 1000)},
        StepCase{1, -1, at(861, 1000), 1000, at(860, 1000)},
        // 2: fine below 1000, band 1000..1009 drops to 999, coarse from 1010.
        StepCase{2, +1, at(999, 2000), 2000, at(1000, 2000)},
        StepCase{2, -1, at(1000, 2000), 2000, at(999, 2000)},
        StepCase{2, -1, at(1009, 2000), 2000, at(999, 2000)},
        StepCase{2, +1, at(1005, 2000), 2000, at(1015, 2000)},
        StepCase{2, -1, at(1010, 2000), 2000, at(1000, 2000)},
        // 3: the same at 100 / 110 / 99.
        StepCase{3, +1, at(99, 200), 200, at(100, 200)},
        StepCase{3, -1, at(105, 200), 200, at(99, 200)},
        StepCase{3, +1, at(105, 200), 200, at(115, 200)},
        StepCase{3, -1, at(110, 200), 200, at(100, 200)},
        // 4: on the count s x v^4.
        StepCase{4, +1, quarticAt(999, 2000), 2000, quarticAt(1000, 2000)},
        StepCase{4, -1, quarticAt(1050, 2000), 2000, quarticAt(999, 2000)},
        StepCase{4, +1, quarticAt(1050, 2000), 2000, quarticAt(1150, 2000)},
        StepCase{4, -1, quarticAt(1100, 2000), 2000, quarticAt(1000, 2000)},
        StepCase{4, -1, 0.0f, 2000, 0.0f},
        // 5: coarse to 10, band 11..20 up to 21, fine 21..219, band 220..229 down to 219.
        StepCase{5, +1, at(10, 1000), 1000, at(20, 1000)},
        StepCase{5, +1, at(15, 1000), 1000, at(21, 1000)},
        StepCase{5, -1, at(15, 1000), 1000, at(5, 1000)},
        StepCase{5, +1, at(21, 1000), 1000, at(22, 1000)},
        StepCase{5, -1, at(225, 1000), 1000, at(219, 1000)},
        StepCase{5, +1, at(225, 1000), 1000, at(235, 1000)},
        StepCase{5, -1, at(230, 1000), 1000, at(220, 1000)},
        // 6: as 4 at 650 / 750 / 649.
        StepCase{6, +1, quarticAt(649, 1000), 1000, quarticAt(650, 1000)},
        StepCase{6, -1, quarticAt(700, 1000), 1000, quarticAt(649, 1000)},
        StepCase{6, +1, quarticAt(700, 1000), 1000, quarticAt(800, 1000)},
        StepCase{6, -1, quarticAt(750, 1000), 1000, quarticAt(650, 1000)},
        StepCase{6, -1, 0.0f, 1000, 0.0f},
        // 7: the borders of 2 on |k + e|, for both signs of the shifted count.
        StepCase{7, +1, at(999, 2000), 2000, at(1000, 2000)},
        StepCase{7, -1, at(1005, 2000), 2000, at(999, 2000)},
        StepCase{7, +1, at(1005, 2000), 2000, at(1015, 2000)},
        StepCase{7, -1, at(1010, 2000), 2000, at(1000, 2000)},
        StepCase{7, +1, at(0, 2000), 2000, at(10, 2000), floatBits(-1010.0f)},
        StepCase{7, +1, at(0, 2000), 2000, at(6, 2000), floatBits(-1005.0f)},
        StepCase{7, -1, at(0, 2000), 2000, at(-10, 2000), floatBits(-1005.0f)},
        // 8: the step size falls as the value grows.
        StepCase{8, +1, 100000.0f, 1, 102000.0f}, StepCase{8, +1, 200000.0f, 1, 201000.0f},
        StepCase{8, -1, 399999.0f, 1, 399349.0f}, StepCase{8, +1, 400000.0f, 1, 400400.0f},
        StepCase{8, +1, 600000.0f, 1, 600250.0f}, StepCase{8, +1, 700000.0f, 1, 700150.0f},
        StepCase{8, +1, 800000.0f, 1, 800040.0f}, StepCase{8, +1, 900000.0f, 1, 900010.0f},
        StepCase{8, +1, 1000000.0f, 1, 1000001.0f}));

}  // namespace
