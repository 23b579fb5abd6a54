/*
 * Checks the text that entries of ConverterTable write for a float, in two ways. A parameterized
 * test runs fixed pairs of value and text through convert, which hands the entry a local buffer
 * and returns a copy of the result. A second test feeds extreme, non-finite and out-of-range
 * values to each entry below kConverterCount, asks that the text ends inside the buffer, and then
 * pins a few exact results.
 */
#include "editor/value_converters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace {

struct ConverterCase {
    int converter;
    float value;
    const char* text;
};

std::string convert(int converter, float value) {
    char text[kValueTextSize];
    // An entry that writes nothing then yields an empty string, not leftover stack bytes.
    text[0] = 0;
    ConverterTable[converter](value, text);
    return text;
}

class ConverterTableTest : public testing::TestWithParam<ConverterCase> {};

TEST_P(ConverterTableTest, PrintsTheExpectedText) {
    const ConverterCase& c = GetParam();
    EXPECT_EQ(convert(c.converter, c.value), c.text)
        << "converter " << c.converter << " of " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ConverterTableTest,
    testing::Values(
        ConverterCase{0, 57, "5.7"}, ConverterCase{0, 250, "25"}, ConverterCase{0, -57, "-5.7"},
        ConverterCase{0, 100, "10"}, ConverterCase{0, 99.4f, "9.9"},
        ConverterCase{1, 57, "0.57"}, ConverterCase{1, 1234, "12.3"}, ConverterCase{1, 5, "0.05"},
        ConverterCase{2, 57, "57"}, ConverterCase{2, 56.5f, "57"}, ConverterCase{2, -0.5f, "0"},
        ConverterCase{2, -0.6f, "-1"},
        ConverterCase{3, 4400, "440.0 Hz"},
        ConverterCase{4, 0.5f, "0.50000"}, ConverterCase{4, 0.123456f, "0.12346"},
        ConverterCase{5, 250, "250 ms"},
        ConverterCase{6, -3.25f, "-3.2"}, ConverterCase{6, -12.34f, "-12"},
        ConverterCase{6, -96, "-ce"}, ConverterCase{6, -95.6f, "-95"},
        ConverterCase{6, -9.94f, "-9.9"}, ConverterCase{6, 3.0f, "3.0"},
        ConverterCase{7, 2500, "2.50"}, ConverterCase{7, 500, ".500"}, ConverterCase{7, 50, ".50"},
        ConverterCase{8, 57, "5.7"}, ConverterCase{8, 123, "12"},
        ConverterCase{9, 0.3f, "162"}, ConverterCase{9, 0.5f, "1k2"}, ConverterCase{9, 1.0f, "20k0"},
        ConverterCase{10, 0.3f, ".162"}, ConverterCase{10, 1.0f, "20.0"},
        ConverterCase{11, 0, "25:1"}, ConverterCase{11, 24, "1:1"}, ConverterCase{11, 25, "1:1e"},
        ConverterCase{11, 30, "1:6e"},
        ConverterCase{12, 0.3f, "493"}, ConverterCase{12, 0.5f, "1k4"}, ConverterCase{12, 1.0f, "20k0"},
        ConverterCase{13, 0.0f, "12 Hz"}, ConverterCase{13, 0.5f, "498 Hz"},
        ConverterCase{13, 1.0f, "20000 Hz"},
        ConverterCase{14, 57, "5.7"},
        ConverterCase{15, 250, "250m"}, ConverterCase{15, 999.4f, "999m"},
        ConverterCase{15, 999.5f, "1s"},
        ConverterCase{16, 1234, "12.34"},
        ConverterCase{17, 4410, "44k10"}, ConverterCase{17, 905, "9k05"}, ConverterCase{17, 100, "1k00"}));

// Hosts store any float, and displays scale it: every format gives a line for
// anything, whole numbers held to nine digits and 0 for what is no number.
TEST(ConverterTableLimits, EveryFormatPrintsAnyValue) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int converter = 0; converter < kConverterCount; ++converter) {
        // 3e9 does not fit a 32-bit int; 2 and -1 lie outside the 0 to 1 that entries 9, 10, 12
        // and 13 get above.
        for (float value : {nan, -nan, inf, -inf, 1e30f, -1e30f, 3e9f, -3e9f, 2.0f, -1.0f}) {
            char text[kValueTextSize];
            // With x after the first byte, text that fills the buffer without a terminator makes
            // strnlen return the full size and fails the check.
            std::memset(text, 'x', sizeof text);
            text[0] = 0;
            ConverterTable[converter](value, text);
            EXPECT_LT(strnlen(text, sizeof text), sizeof text) << converter << " of " << value;
        }
    }
    EXPECT_EQ(convert(2, 1e30f), "999999999");
    // Ten characters and a terminator, so kValueTextSize has to be at least 11.
    EXPECT_EQ(convert(2, -inf), "-999999999");
    EXPECT_EQ(convert(2, nan), "0");
    EXPECT_EQ(convert(9, 1e30f), "1000000k0");
    EXPECT_EQ(convert(13, 2.0f), "0 Hz");
}

}  // namespace
