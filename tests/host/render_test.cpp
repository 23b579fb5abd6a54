// plughost render through the test plug-in, whose output is known sample for sample:
// gain 2 x "Left" on the left channel and 2 x "Right" on the right.
#include <sndfile.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include "tests/host/support/audio_files.h"
#include "tests/host/support/host_test_support.h"

namespace hosttest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr int kFloatWav = SF_FORMAT_WAV | SF_FORMAT_FLOAT;

AudioData stereoInput(size_t frames, int format = kFloatWav, int rate = 44100) {
    return {2, rate, format, testSignal(frames, 2)};
}

// Checks every output sample against input x gain, where the gain of a channel may
// change at one frame.
struct GainChange {
    size_t frame;
    float gain;
};

void expectGains(const AudioData& input, const AudioData& output, const std::vector<GainChange> (&perChannel)[2]) {
    ASSERT_EQ(output.channels, 2);
    ASSERT_EQ(output.frames(), input.frames());
    for (int c = 0; c < 2; ++c) {
        for (size_t i = 0; i < output.frames(); ++i) {
            float gain = 0;
            for (const GainChange& change : perChannel[c]) {
                if (i >= change.frame) gain = change.gain;
            }
            const float expected = input.at(i, input.channels == 1 ? 0 : c) * gain;
            ASSERT_EQ(output.at(i, c), expected) << "channel " << c << " frame " << i;
        }
    }
}

struct GainCase {
    const char* what;
    std::vector<std::string> options;
    float left, right;
};

void PrintTo(const GainCase& c, std::ostream* os) { *os << c.what; }

class PlughostRenderGains : public ::testing::TestWithParam<GainCase> {};

// 1000 frames in blocks of 64 end in a short block; the accumulating cases would
// add the previous block's output if the host did not clear the outputs.
TEST_P(PlughostRenderGains, GiveExactSamples) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(1000);
    writeAudio(dir / "in.wav", input);
    std::vector<std::string> args{"render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(), (dir / "out.wav").string(),
                                  "--block", "64"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProcessResult result = runPlughost(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    expectGains(input, readAudio(dir / "out.wav"), {{{0, GetParam().left}}, {{0, GetParam().right}}});
}

INSTANTIATE_TEST_SUITE_P(
    Options, PlughostRenderGains,
    ::testing::Values(
        GainCase{"defaults", {}, 1.0f, 1.0f},
        GainCase{"paramsByNameAndIndex", {"--param", "left=0.25", "--param=1=1"}, 0.5f, 2.0f},
        GainCase{"paramNamePaddedAndCased", {"--param", "  RIGHT =0.125"}, 1.0f, 0.25f},
        GainCase{"program", {"--program", "1"}, 0.5f, 0.25f},
        GainCase{"paramsAfterProgram", {"--program", "1", "--param", "Left=0.5"}, 1.0f, 0.25f},
        GainCase{"accumulate", {"--accumulate"}, 1.0f, 1.0f},
        GainCase{"accumulateWithParams", {"--accumulate", "--param", "Left=0.75", "--param", "Right=0"}, 1.5f, 0.0f}),
    [](const auto& info) { return std::string(info.param.what); });

// A change inside a block is stored right before its frame: with blocks of 512 the
// host cuts the blocks at 700 and 1000, and frame 0 counts as before the first block.
TEST(PlughostRender, SetCutsTheBlockRightBeforeItsFrame) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(2000);
    writeAudio(dir / "in.wav", input);
    const ProcessResult result =
        runPlughost({"render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(), (dir / "out.wav").string(), "--set",
                     "1000:Left=0.25", "--set", "700:1=0", "--set", "0:Right=0.75", "--set", "1999:left=1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    expectGains(input, readAudio(dir / "out.wav"), {{{0, 1.0f}, {1000, 0.5f}, {1999, 2.0f}}, {{0, 1.5f}, {700, 0.0f}}});
}

// Files are read and written in large chunks: changes, blocks and the last short
// chunk land on the same frames past the first chunks as within them.
TEST(PlughostRender, LongInputsKeepEveryChangeOnItsFrame) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(400000);
    writeAudio(dir / "in.wav", input);
    const ProcessResult result =
        runPlughost({"render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(), (dir / "out.wav").string(), "--block",
                     "1000", "--set", "131071:Left=0.25", "--set", "262145:Right=0", "--set", "399999:Left=1"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    expectGains(input, readAudio(dir / "out.wav"), {{{0, 1.0f}, {131071, 0.5f}, {399999, 2.0f}}, {{0, 1.0f}, {262145, 0.0f}}});
}

TEST(PlughostRender, FeedsAMonoInputToBothInputsAndWritesStereo) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input{1, 44100, kFloatWav, testSignal(300, 1)};
    writeAudio(dir / "in.wav", input);
    const ProcessResult result = runPlughost({"render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(),
                                              (dir / "out.wav").string(), "--param", "Right=0.25"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    expectGains(input, readAudio(dir / "out.wav"), {{{0, 1.0f}}, {{0, 0.5f}}});
}

// A plug-in without inputs still gets an array of pins to look at, each silent: the
// test plug-in reads its first one and adds its gains to it.
TEST(PlughostRender, GivesAPluginWithoutInputsSilentPins) {
    const std::filesystem::path dir = freshTestDir();
    writeAudio(dir / "in.wav", stereoInput(1000));
    const ProcessResult result = runPlughost({"render", TEST_GAIN_NO_INPUTS_PLUGIN, (dir / "in.wav").string(),
                                              (dir / "out.wav").string(), "--param", "Left=0.25", "--block", "64"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const AudioData output = readAudio(dir / "out.wav");
    ASSERT_EQ(output.channels, 2);
    ASSERT_EQ(output.frames(), 1000u);
    for (size_t i = 0; i < output.frames(); ++i) {
        ASSERT_EQ(output.at(i, 0), 0.5f) << "frame " << i;
        ASSERT_EQ(output.at(i, 1), 1.0f) << "frame " << i;
    }
    EXPECT_THAT(filesIn(dir), ElementsAre("in.wav", "out.wav"));
}

TEST(PlughostRender, PrintsTheRunsFigures) {
    const std::filesystem::path dir = freshTestDir();
    AudioData input = stereoInput(4410);
    input.samples[10] = 0.5f;   // left peak: -6.02 dBFS at unity gain
    input.samples[11] = -0.5f;  // right: 0.5 x gain 0.5 = 0.25, -12.04 dBFS
    writeAudio(dir / "in.wav", input);
    const ProcessResult result = runPlughost({"render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(),
                                              (dir / "out.wav").string(), "--param", "Right=0.25"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("frames:           4410\n"));
    EXPECT_THAT(result.out, HasSubstr("seconds:          0.100\n"));
    EXPECT_THAT(result.out, HasSubstr("peak dBFS:        -6.02 -12.04\n"));
    EXPECT_THAT(result.out, HasSubstr("real-time factor: "));
}

struct FormatCase {
    const char* what;
    int inputFormat;
    int rate;
    std::vector<std::string> options;
    int expectedFormat;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.what; }

class PlughostRenderFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PlughostRenderFormats, KeepTheInputsFormatUnlessAskedAndLoseNothing) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(500, GetParam().inputFormat, GetParam().rate);
    writeAudio(dir / "in", input);
    std::vector<std::string> args{"render", TEST_GAIN_PLUGIN, (dir / "in").string(), (dir / "out").string()};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProcessResult result = runPlughost(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const AudioData output = readAudio(dir / "out");
    EXPECT_EQ(output.format, GetParam().expectedFormat);
    EXPECT_EQ(output.sampleRate, GetParam().rate);
    // The signal is exact in 16 bits, so every format here carries it losslessly.
    EXPECT_EQ(output.samples, input.samples);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PlughostRenderFormats,
    ::testing::Values(
        FormatCase{"wav16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, {}, SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        FormatCase{"aiff24", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 48000, {}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        FormatCase{"flac16", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 96000, {}, SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        FormatCase{"wavToFloat", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, {"--format", "float"}, kFloatWav},
        FormatCase{"wavToAiff", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100, {"--format", "aiff"},
                   SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        FormatCase{"floatToFlac", kFloatWav, 44100, {"--format", "flac"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24}),
    [](const auto& info) { return std::string(info.param.what); });

struct FailureCase {
    const char* what;
    std::vector<std::string> args;  // IN, PLUGIN and OUT stand for the files of the test
    const char* reason;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.what; }

class PlughostRenderFailure : public ::testing::TestWithParam<FailureCase> {};

// Files whose header announces more frames than they hold, as a copy or a download
// cut short leaves them: 16-bit WAV and AIFF cut to their first 1000 frames of 5000
// (libsndfile trims its count to what is there; the header still says 5000),
// and a FLAC file cut to half its bytes.
void writeCutFiles(const std::filesystem::path& dir) {
    for (const auto& [name, format] : {std::pair{"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
                                       std::pair{"cut.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16}}) {
        writeAudio(dir / name, stereoInput(5000, format));
        std::filesystem::resize_file(dir / name, std::filesystem::file_size(dir / name) - 4000 * 4);
    }
    writeAudio(dir / "cut.flac", stereoInput(44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    std::filesystem::resize_file(dir / "cut.flac", std::filesystem::file_size(dir / "cut.flac") / 2);
}

// Whatever fails, the output's name holds nothing new, and no temporary file stays
// beside it; a file already there keeps its content.
TEST_P(PlughostRenderFailure, LeavesNoOutputBehind) {
    const std::filesystem::path dir = freshTestDir();
    writeAudio(dir / "in.wav", stereoInput(1000));
    writeTextFile(dir / "notes.txt", "not audio\n");
    writeCutFiles(dir);
    for (const bool outputExists : {false, true}) {
        if (outputExists) writeTextFile(dir / "out.wav", "old");
        std::vector<std::string> args{"render"};
        for (const std::string& arg : GetParam().args) {
            if (arg == "IN") args.push_back((dir / "in.wav").string());
            else if (arg == "PLUGIN") args.push_back(TEST_GAIN_PLUGIN);
            else if (arg == "OUT") args.push_back((dir / "out.wav").string());
            else if (arg == "TEXT") args.push_back((dir / "notes.txt").string());
            else if (arg == "MISSING") args.push_back((dir / "missing.wav").string());
            else if (arg == "DIR") args.push_back(dir.string());
            else if (arg.starts_with("cut.")) args.push_back((dir / arg).string());
            else args.push_back(arg);
        }
        const ProcessResult result = runPlughost(args);
        EXPECT_NE(result.exitCode, 0);
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_THAT(result.err, HasSubstr(GetParam().reason));
        if (outputExists) {
            EXPECT_THAT(filesIn(dir), ElementsAre("cut.aiff", "cut.flac", "cut.wav", "in.wav", "notes.txt", "out.wav"));
            EXPECT_EQ(readTextFile(dir / "out.wav"), "old");
        } else {
            EXPECT_THAT(filesIn(dir), ElementsAre("cut.aiff", "cut.flac", "cut.wav", "in.wav", "notes.txt"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, PlughostRenderFailure,
    ::testing::Values(
        FailureCase{"missingInput", {"PLUGIN", "MISSING", "OUT"}, "cannot read"},
        FailureCase{"unreadableInput", {"PLUGIN", "TEXT", "OUT"}, "cannot read"},
        FailureCase{"folderAsInput", {"PLUGIN", "DIR", "OUT"}, "it is a folder"},
        FailureCase{"folderAsOutput", {"PLUGIN", "IN", "DIR"}, "it is a folder"},
        FailureCase{"missingPlugin", {"MISSING", "IN", "OUT"}, "no plug-in file"},
        FailureCase{"nullEntryPlugin", {NULL_ENTRY_PLUGIN, "IN", "OUT"}, "returned null"},
        FailureCase{"unknownParameter", {"PLUGIN", "IN", "OUT", "--param", "Volume=0.5"}, "no parameter named \"Volume\""},
        FailureCase{"parameterIndexOutOfRange", {"PLUGIN", "IN", "OUT", "--param", "2=0.5"}, "out of range"},
        FailureCase{"valueNotANumber", {"PLUGIN", "IN", "OUT", "--param", "Left=loud"}, "bad value"},
        FailureCase{"valueAboveOne", {"PLUGIN", "IN", "OUT", "--param", "Left=1.5"}, "bad value"},
        FailureCase{"valueNotFinite", {"PLUGIN", "IN", "OUT", "--param", "Left=nan"}, "bad value"},
        FailureCase{"setFrameNegative", {"PLUGIN", "IN", "OUT", "--set", "-1:Left=0.5"}, "bad --set frame"},
        FailureCase{"setFramePastTheEnd", {"PLUGIN", "IN", "OUT", "--set", "1000:Left=0.5"}, "bad --set frame"},
        FailureCase{"setFrameNotANumber", {"PLUGIN", "IN", "OUT", "--set", "soon:Left=0.5"}, "bad --set frame"},
        FailureCase{"setUnknownParameter", {"PLUGIN", "IN", "OUT", "--set", "10:Gain=0.5"}, "no parameter named"},
        FailureCase{"programOutOfRange", {"PLUGIN", "IN", "OUT", "--program", "2"}, "--program"},
        FailureCase{"blockOfZero", {"PLUGIN", "IN", "OUT", "--block", "0"}, "--block"},
        FailureCase{"unknownFormat", {"PLUGIN", "IN", "OUT", "--format", "mp3"}, "unknown --format"},
        FailureCase{"wavCutShort", {"PLUGIN", "cut.wav", "OUT"}, "cut short; only 1000 of the 5000 frames it announces could be read"},
        FailureCase{"aiffCutShort", {"PLUGIN", "cut.aiff", "OUT"}, "cut short; only 1000 of the 5000 frames it announces could be read"},
        FailureCase{"flacCutShort", {"PLUGIN", "cut.flac", "OUT"}, "of the 44100 frames it announces could be read"}),
    [](const auto& info) { return std::string(info.param.what); });

// A WAV stream through a pipe often has a placeholder for its length in the header
// (its writer cannot seek back): the stream's end is its end, not a cut.
TEST(PlughostRender, TakesAPipedStreamsEndForItsEnd) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(1000, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    writeAudio(dir / "whole.wav", input);
    std::string stream = readTextFile(dir / "whole.wav");
    ASSERT_EQ(stream.substr(36, 4), "data");
    stream.replace(40, 4, "\xff\xff\xff\xff");
    ASSERT_EQ(mkfifo((dir / "in.wav").c_str(), 0600), 0) << strerror(errno);
    std::thread writer([&] {
        const int fd = open((dir / "in.wav").c_str(), O_WRONLY);
        EXPECT_EQ(write(fd, stream.data(), stream.size()), static_cast<ssize_t>(stream.size()));
        close(fd);
    });
    const ProcessResult result = runPlughost({"render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(),
                                              (dir / "out.wav").string()});
    writer.join();
    ASSERT_EQ(result.exitCode, 0) << result.err;
    expectGains(input, readAudio(dir / "out.wav"), {{{0, 1.0f}}, {{0, 1.0f}}});
}

// The output replaces its file only when complete, but the input it is read from
// never, under whatever name it is given.
TEST(PlughostRender, RefusesToWriteOverItsInput) {
    const std::filesystem::path dir = freshTestDir();
    writeAudio(dir / "in.wav", stereoInput(1000));
    const std::string original = readTextFile(dir / "in.wav");
    std::filesystem::create_symlink("in.wav", dir / "symlink.wav");
    std::filesystem::create_hard_link(dir / "in.wav", dir / "hardlink.wav");
    for (const std::filesystem::path& output :
         {dir / "in.wav", dir / "." / "in.wav", dir / "symlink.wav", dir / "hardlink.wav"}) {
        const ProcessResult result =
            runPlughost({"render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(), output.string(), "--param", "Left=0"});
        EXPECT_EQ(result.exitCode, 1) << output;
        EXPECT_THAT(result.err, HasSubstr("is the input file itself")) << output;
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
    }
    EXPECT_EQ(readTextFile(dir / "in.wav"), original);
    EXPECT_THAT(filesIn(dir), ElementsAre("hardlink.wav", "in.wav", "symlink.wav"));
}

std::vector<std::string> renderArgs(const std::filesystem::path& input, const std::filesystem::path& output,
                                    std::vector<std::string> options = {}) {
    std::vector<std::string> args{"render", TEST_GAIN_PLUGIN, input.string(), output.string(), "--param", "Left=0.25"};
    args.insert(args.end(), options.begin(), options.end());
    return args;
}

mode_t permissionsOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// A link is written through: its target gets the output, whether it exists yet or
// not and however many links lead to it, and the links stay as they were.
TEST(PlughostRenderOutput, WritesThroughSymbolicLinksAndKeepsThem) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(1000);
    writeAudio(dir / "in.wav", input);
    writeTextFile(dir / "existing.wav", "old");
    std::filesystem::create_directory(dir / "store");
    std::filesystem::create_symlink("existing.wav", dir / "to-existing.wav");
    std::filesystem::create_symlink("store/new.wav", dir / "to-new.wav");
    std::filesystem::create_symlink("to-existing.wav", dir / "to-link.wav");
    for (const auto& [link, target] : {std::pair{"to-existing.wav", "existing.wav"},
                                       std::pair{"to-new.wav", "store/new.wav"},
                                       std::pair{"to-link.wav", "existing.wav"}}) {
        std::filesystem::remove(dir / target);
        const ProcessResult result = runPlughost(renderArgs(dir / "in.wav", dir / link));
        ASSERT_EQ(result.exitCode, 0) << link << ": " << result.err;
        EXPECT_TRUE(std::filesystem::is_symlink(dir / link)) << link;
        expectGains(input, readAudio(dir / target), {{{0, 0.5f}}, {{0, 1.0f}}});
    }
    EXPECT_EQ(std::filesystem::read_symlink(dir / "to-link.wav"), "to-existing.wav");
    EXPECT_THAT(filesIn(dir), ElementsAre("existing.wav", "in.wav", "store", "to-existing.wav", "to-link.wav",
                                          "to-new.wav"));
    EXPECT_THAT(filesIn(dir / "store"), ElementsAre("new.wav"));
}

// Renaming a file over a device or a pipe would replace the device itself (as root,
// the system's /dev/null): they are written in place, as a shell's redirection
// writes them. The device is a null device of the test's own, made where the test
// may make one.
TEST(PlughostRenderOutput, WritesDevicesAndPipesInPlace) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(1000);
    writeAudio(dir / "in.wav", input);

    // The pipe's buffer holds the whole output (a few kilobytes), so the test reads
    // it after the run, and a run that never opens the pipe leaves it empty.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0) << strerror(errno);
    const int reader = open((dir / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0) << strerror(errno);
    // WAV and AIFF need to seek back to their header; FLAC streams.
    const ProcessResult toPipe = runPlughost(renderArgs(dir / "in.wav", dir / "pipe", {"--format", "flac"}));
    std::string piped;
    char bytes[4096];
    for (ssize_t got; (got = read(reader, bytes, sizeof bytes)) > 0;) piped.append(bytes, static_cast<size_t>(got));
    close(reader);
    ASSERT_EQ(toPipe.exitCode, 0) << toPipe.err;
    EXPECT_EQ(std::filesystem::status(dir / "pipe").type(), std::filesystem::file_type::fifo);
    writeTextFile(dir / "piped.flac", piped);
    expectGains(input, readAudio(dir / "piped.flac"), {{{0, 0.5f}}, {{0, 1.0f}}});

    EXPECT_THAT(filesIn(dir), ElementsAre("in.wav", "pipe", "piped.flac"));

    if (mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        GTEST_SKIP() << "no device node can be made here: " << strerror(errno);
    const ProcessResult toDevice = runPlughost(renderArgs(dir / "in.wav", dir / "null"));
    EXPECT_EQ(toDevice.exitCode, 0) << toDevice.err;
    EXPECT_EQ(std::filesystem::status(dir / "null").type(), std::filesystem::file_type::character);
    EXPECT_THAT(filesIn(dir), ElementsAre("in.wav", "null", "pipe", "piped.flac"));
}

// A file without write permission is the user's word that it stays as it is, and is
// kept even from root, which may write anything; a private file stays private; a new
// file gets the permissions of any new file.
TEST(PlughostRenderOutput, KeepsReadOnlyFilesAndPermissions) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(1000);
    writeAudio(dir / "in.wav", input);
    writeTextFile(dir / "read-only.wav", "old");
    ASSERT_EQ(chmod((dir / "read-only.wav").c_str(), 0444), 0);
    const ProcessResult refused = runPlughost(renderArgs(dir / "in.wav", dir / "read-only.wav"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("read-only"));
    EXPECT_EQ(lines(refused.err).size(), 1u) << refused.err;
    EXPECT_EQ(readTextFile(dir / "read-only.wav"), "old");
    EXPECT_EQ(permissionsOf(dir / "read-only.wav"), 0444u);

    writeTextFile(dir / "private.wav", "old");
    ASSERT_EQ(chmod((dir / "private.wav").c_str(), 0600), 0);
    const ProcessResult replaced = runPlughost(renderArgs(dir / "in.wav", dir / "private.wav"));
    ASSERT_EQ(replaced.exitCode, 0) << replaced.err;
    expectGains(input, readAudio(dir / "private.wav"), {{{0, 0.5f}}, {{0, 1.0f}}});
    EXPECT_EQ(permissionsOf(dir / "private.wav"), 0600u);

    const mode_t previousMask = umask(027);
    const ProcessResult created = runPlughost(renderArgs(dir / "in.wav", dir / "new.wav"));
    umask(previousMask);
    ASSERT_EQ(created.exitCode, 0) << created.err;
    EXPECT_EQ(permissionsOf(dir / "new.wav"), 0640u);
    EXPECT_THAT(filesIn(dir), ElementsAre("in.wav", "new.wav", "private.wav", "read-only.wav"));
}

// A file replaced is on disk before the new one takes its name, since a crash between
// the rename and the write-back would lose both; a new file risks nothing and is not
// held up by the disk. Seen in the render's system calls.
TEST(PlughostRenderOutput, SyncsOnlyAFileItReplacesAndBeforeTheRename) {
    const std::filesystem::path dir = freshTestDir();
    writeAudio(dir / "in.wav", stereoInput(1000));
    const auto syncsAndRenames = [&](const std::filesystem::path& output) {
        const std::filesystem::path log = dir / "calls.txt";
        std::vector<std::string> argv{"/usr/bin/strace", "-f", "-qq", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                                      "-e", "signal=none", "-o", log.string(), PLUGHOST_PATH};
        const std::vector<std::string> args = renderArgs(dir / "in.wav", output);
        argv.insert(argv.end(), args.begin(), args.end());
        // The address sanitizer's leak check cannot run under a tracer and would fail
        // the sanitized build's render.
        ProcessOptions options;
        options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
        const ProcessResult result = runProcess(argv, options);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::string calls;
        for (const std::string& line : lines(readTextFile(log))) {
            if (line.find("sync(") != std::string::npos) calls += "sync ";
            if (line.find("rename") != std::string::npos && line.find("= 0") != std::string::npos) calls += "rename ";
        }
        return calls;
    };
    EXPECT_EQ(syncsAndRenames(dir / "new.wav"), "rename ");
    EXPECT_EQ(syncsAndRenames(dir / "new.wav"), "sync rename ");
}

struct NonFiniteCase {
    const char* what;
    std::vector<std::string> options;
    int expectedFormat;
    bool kept;  // the float file keeps NaN and infinity; integer files hold 0
};

void PrintTo(const NonFiniteCase& c, std::ostream* os) { *os << c.what; }

class PlughostRenderNonFinite : public ::testing::TestWithParam<NonFiniteCase> {};

// The test plug-in passes NaN and infinity on from its input. They are counted and
// said, left out of the peaks, and never written as a full-scale integer sample.
TEST_P(PlughostRenderNonFinite, AreCountedAndNeverPassForSamples) {
    const std::filesystem::path dir = freshTestDir();
    AudioData input{2, 44100, kFloatWav, std::vector<float>(2000, 0.0f)};
    const float inf = std::numeric_limits<float>::infinity();
    input.samples[100] = std::numeric_limits<float>::quiet_NaN();
    input.samples[101] = inf;
    input.samples[700] = -inf;
    input.samples[2] = 0.5f;  // the left peak: -6.02 dBFS
    input.samples[3] = 0.25f;  // the right peak: -12.04 dBFS
    writeAudio(dir / "in.wav", input);
    std::vector<std::string> args{"render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(), (dir / "out").string()};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ProcessResult result = runPlughost(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("peak dBFS:        -6.02 -12.04\n"));
    EXPECT_THAT(result.out, HasSubstr("non-finite:       3\n"));
    EXPECT_THAT(result.err, HasSubstr("3 output samples were NaN or infinite"));

    const AudioData output = readAudio(dir / "out");
    EXPECT_EQ(output.format, GetParam().expectedFormat);
    ASSERT_EQ(output.samples.size(), input.samples.size());
    if (GetParam().kept) {
        EXPECT_TRUE(std::isnan(output.samples[100]));
        EXPECT_EQ(output.samples[101], inf);
        EXPECT_EQ(output.samples[700], -inf);
    } else {
        EXPECT_THAT(std::vector<float>({output.samples[100], output.samples[101], output.samples[700]}),
                    ElementsAre(0.0f, 0.0f, 0.0f));
    }
    EXPECT_EQ(output.samples[2], 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PlughostRenderNonFinite,
    ::testing::Values(NonFiniteCase{"floatWav", {}, kFloatWav, true},
                      NonFiniteCase{"integerFlac", {"--format", "flac"}, SF_FORMAT_FLAC | SF_FORMAT_PCM_24, false}),
    [](const auto& info) { return std::string(info.param.what); });

class PlughostRenderStop : public ::testing::TestWithParam<int> {};

// Whether a render's temporary file appears in dir within a minute: the run has
// started writing.
bool waitForPartialFile(const std::filesystem::path& dir) {
    const auto partialExists = [&] {
        for (const std::string& name : filesIn(dir)) {
            if (name.find(".partial") != std::string::npos) return true;
        }
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!partialExists() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return partialExists();
}

// A user's Ctrl+C, a kill, or the terminal going away (an ssh session ending): the
// run stops, says so, and leaves no temporary file behind.
TEST_P(PlughostRenderStop, LeavesNoPartialFile) {
    const std::filesystem::path dir = freshTestDir();
    writeAudio(dir / "in.wav", stereoInput(64 * 5000));  // 5000 blocks of 2 ms each
    ChildProcess render({PLUGHOST_PATH, "render", TEST_GAIN_SLOW_PLUGIN, (dir / "in.wav").string(),
                         (dir / "out.wav").string(), "--block", "64"},
                        dir / "logs");
    ASSERT_TRUE(waitForPartialFile(dir)) << render.err();
    render.sendSignal(GetParam());
    const ProcessResult result = render.wait(std::chrono::seconds(60));
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_THAT(result.err, HasSubstr("interrupted"));
    EXPECT_THAT(filesIn(dir), ElementsAre("in.wav", "logs"));
}

INSTANTIATE_TEST_SUITE_P(Signals, PlughostRenderStop, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// A signal ignored by whoever started the run (nohup, a shell's background job) is
// ignored by the run too: it goes on to its end.
TEST_P(PlughostRenderStop, IgnoresWhatItsCallerIgnores) {
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(64 * 200);  // 200 blocks of 2 ms each
    writeAudio(dir / "in.wav", input);
    ProcessOptions options;
    options.ignoredSignals = {GetParam()};
    ChildProcess render({PLUGHOST_PATH, "render", TEST_GAIN_SLOW_PLUGIN, (dir / "in.wav").string(),
                         (dir / "out.wav").string(), "--block", "64"},
                        dir / "logs", options);
    ASSERT_TRUE(waitForPartialFile(dir)) << render.err();
    render.sendSignal(GetParam());
    const ProcessResult result = render.wait(std::chrono::seconds(60));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(readAudio(dir / "out.wav").frames(), input.frames());
}

// An input that stalls (a pipe whose writer has gone quiet) holds the read, not the
// stop: the run ends, says so, and removes its temporary file.
TEST_P(PlughostRenderStop, EndsAStalledRead) {
    const std::filesystem::path dir = freshTestDir();
    writeAudio(dir / "whole.wav", stereoInput(100000, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    const std::string whole = readTextFile(dir / "whole.wav");
    std::filesystem::remove(dir / "whole.wav");
    ASSERT_EQ(mkfifo((dir / "in.wav").c_str(), 0600), 0) << strerror(errno);
    ChildProcess render({PLUGHOST_PATH, "render", TEST_GAIN_PLUGIN, (dir / "in.wav").string(),
                         (dir / "out.wav").string()},
                        dir / "logs");
    // The header and a few frames, and then nothing, with the pipe still open.
    const int writer = open((dir / "in.wav").c_str(), O_WRONLY);
    ASSERT_GE(writer, 0) << strerror(errno);
    ASSERT_EQ(write(writer, whole.data(), 44 + 4000), 4044);
    ASSERT_TRUE(waitForPartialFile(dir)) << render.err();
    render.sendSignal(GetParam());
    const ProcessResult result = render.wait(std::chrono::seconds(20));
    close(writer);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_THAT(result.err, HasSubstr("interrupted"));
    EXPECT_THAT(filesIn(dir), ElementsAre("in.wav", "logs"));
}

TEST(PlughostRender, GoesThroughAThirdPartyPlugin) {
    const std::string plugin = "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so";
    if (!std::filesystem::exists(plugin)) GTEST_SKIP() << "lsp-plugins-vst is not installed";
    // Its library leaks a little at unload; in a sanitizer build that is not ours to report.
    ProcessOptions options;
    options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    const std::filesystem::path dir = freshTestDir();
    const AudioData input = stereoInput(5000);
    writeAudio(dir / "in.wav", input);
    const ProcessResult result =
        runPlughost({"render", plugin, (dir / "in.wav").string(), (dir / "out.wav").string(), "--block", "300"}, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const AudioData output = readAudio(dir / "out.wav");
    EXPECT_EQ(output.channels, 2);
    EXPECT_EQ(output.frames(), input.frames());
    EXPECT_TRUE(std::any_of(output.samples.begin(), output.samples.end(), [](float s) { return s != 0.0f; }));
}

}  // namespace
}  // namespace hosttest
