// The output format render chooses, for inputs of any length: WAV data past what a
// RIFF chunk can count goes into RF64, and AIFF that large is refused before any
// rendering, rather than written with a header that wraps round.
#include <sndfile.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "host/host_error.h"
#include "host/sndfile_format.h"

namespace {

using ::testing::HasSubstr;

struct FormatCase {
    const char* what;
    int inputFormat;
    int64_t frames;
    const char* requested;
    int expected;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

class OutputFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(OutputFormat, HoldsTheWholeStereoOutput) {
    const AudioStreamInfo input{2, 44100, GetParam().frames, GetParam().inputFormat};
    EXPECT_EQ(chooseOutputFormat(input, 2, GetParam().requested), GetParam().expected);
}

constexpr int kWav = SF_FORMAT_WAV;
constexpr int kRf64 = SF_FORMAT_RF64;

// 536862719 stereo float frames are 4294901752 bytes, the last count that leaves a
// RIFF header 64 KiB for its other chunks; 4.5 hours at 44.1 kHz are 714420000 frames.
INSTANTIATE_TEST_SUITE_P(
    Lengths, OutputFormat,
    ::testing::Values(
        FormatCase{"shortFloatWav", kWav | SF_FORMAT_FLOAT, 1000, "", kWav | SF_FORMAT_FLOAT},
        FormatCase{"floatWavAtTheLimit", kWav | SF_FORMAT_FLOAT, 536862719, "", kWav | SF_FORMAT_FLOAT},
        FormatCase{"floatWavPastTheLimit", kWav | SF_FORMAT_FLOAT, 536862720, "", kRf64 | SF_FORMAT_FLOAT},
        FormatCase{"floatWavOf4Point5Hours", kWav | SF_FORMAT_FLOAT, 714420000, "", kRf64 | SF_FORMAT_FLOAT},
        FormatCase{"pcm24WavOf4Point5HoursFits", kWav | SF_FORMAT_PCM_24, 714420000, "", kWav | SF_FORMAT_PCM_24},
        FormatCase{"pcm16WavOf4GiB", kWav | SF_FORMAT_PCM_16, int64_t{1} << 30, "", kRf64 | SF_FORMAT_PCM_16},
        FormatCase{"extensibleWav", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, int64_t{1} << 30, "", kRf64 | SF_FORMAT_PCM_16},
        FormatCase{"floatRequested", kWav | SF_FORMAT_PCM_16, 714420000, "float", kRf64 | SF_FORMAT_FLOAT},
        FormatCase{"wavRequestedFromAiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, int64_t{1} << 30, "wav",
                   kRf64 | SF_FORMAT_PCM_24},
        FormatCase{"flacHasNoLimit", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, int64_t{1} << 32, "",
                   SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        FormatCase{"largestCount", kWav | SF_FORMAT_DOUBLE, std::numeric_limits<int64_t>::max(), "",
                   kRf64 | SF_FORMAT_DOUBLE}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(OutputFormatRefuses, AnAiffFilePast4GiBBeforeRendering) {
    for (const char* requested : {"", "aiff"}) {
        const AudioStreamInfo input{2, 44100, int64_t{1} << 30, SF_FORMAT_AIFF | SF_FORMAT_PCM_16};
        try {
            chooseOutputFormat(input, 2, requested);
            ADD_FAILURE() << "no error for --format '" << requested << "'";
        } catch (const HostError& error) {
            EXPECT_THAT(error.what(), HasSubstr("4 GiB"));
        }
    }
    const AudioStreamInfo small{2, 44100, 1000, SF_FORMAT_AIFF | SF_FORMAT_PCM_16};
    EXPECT_EQ(chooseOutputFormat(small, 2, ""), SF_FORMAT_AIFF | SF_FORMAT_PCM_16);
}

}  // namespace
