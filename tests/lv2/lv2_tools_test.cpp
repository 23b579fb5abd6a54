// The bundle as LV2's own tools see it: its descriptions validated against LV2's
// schemas, what lv2info shows a host, lv2apply's sound on the golden input against
// plughost's render through the VST 2 build and the golden renders, and lv2bench
// running it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/support/audio_files.h"
#include "tests/host/support/host_test_support.h"
#include "tests/lv2/foreign_host.h"
#include "tests/plugin/test_signal.h"

namespace {

using namespace hosttest;
namespace fs = std::filesystem;

// The tests run external LV2 programs as child processes and judge them by exit code and captured
// text, and in the sound test also by the bits of the WAV files they write. lv2Environment
// supplies the search path for the runs that name the plug-in by URI; the schema test passes file
// paths and needs none. In the sound test one generated input feeds both renderers, and
// kGoldenSettings ties each set of control values to the reference file of the same name.
constexpr char kPluginUri[] = "urn:warpfx:effect";

// LV2_PATH holding our bundle alone, and LV2's own bundles for the classes.
ProcessOptions lv2Environment()
{
    ProcessOptions options;
    // LV2_PATH lists directories that contain bundles, not bundles themselves, hence the parent of
    // LV2_BUNDLE_DIR. That macro must not end in a slash: parent_path would then give back the
    // bundle directory itself.
    options.environment["LV2_PATH"] =
        fs::path(LV2_BUNDLE_DIR).parent_path().string() + ":" + LV2_SCHEMA_DIR;
    lv2test::prepareForeignHost(options);
    return options;
}

TEST(Lv2Bundle, DescriptionsPassTheSchemas)
{
    std::vector<std::string> argv{SORD_VALIDATE};
    // The validator knows only the vocabularies among its arguments, so the schemas go in together
    // with the bundle's own two files. The walk is recursive because they lie in subdirectories,
    // one bundle each.
    for (const auto& entry : fs::recursive_directory_iterator(LV2_SCHEMA_DIR)) {
        if (entry.path().extension() == ".ttl") argv.push_back(entry.path().string());
    }
    argv.push_back(std::string(LV2_BUNDLE_DIR) + "/manifest.ttl");
    argv.push_back(std::string(LV2_BUNDLE_DIR) + "/warpfx.ttl");
    const ProcessResult result = runProcess(argv);
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // Both streams are joined so that these checks hold whichever one the validator prints to. A
    // run with warnings but no errors still fails, through the last check.
    EXPECT_THAT(result.out + result.err, testing::HasSubstr("Found 0 errors"));
    EXPECT_THAT(result.out + result.err, testing::Not(testing::HasSubstr("warning")));
}

TEST(Lv2Bundle, Lv2infoShowsFourAudioPortsAndTheFiveControls)
{
    const ProcessResult result = runProcess({LV2INFO, kPluginUri}, lv2Environment());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string& info = result.out;
    EXPECT_THAT(info, testing::HasSubstr("Name:              warpfx"));
    EXPECT_THAT(info, testing::HasSubstr("urn:warpfx:effect:ui"));
    EXPECT_THAT(info, testing::HasSubstr("ui#X11UI"));
    // Counts over the whole listing, so an extra audio port fails here even at an index that the
    // loops below do not visit.
    size_t audioPorts = 0;
    for (size_t at = info.find("#AudioPort"); at != std::string::npos;
         at = info.find("#AudioPort", at + 1)) {
        ++audioPorts;
    }
    EXPECT_EQ(audioPorts, 4u);
    // lv2info lists a port's types in no fixed order: each port is its block of lines.
    auto portBlock = [&info](int index) {
        // The colon and newline belong to the heading: without them index 1 would also match a
        // port 10.
        const std::string head = "\tPort " + std::to_string(index) + ":\n";
        const size_t at = info.find(head);
        if (at == std::string::npos) return std::string();
        // A blank line ends the block. Its first newline is kept, so the checks below that expect
        // a value followed by a newline also work on the block's last line. The last port may have
        // no blank line after it and then runs to the end of the text.
        const size_t end = info.find("\n\n", at);
        return info.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    };
    // The row number is the port index, so the table also fixes the order of the ports.
    const char* audio[][3] = {
        {"InputPort", "in_l", "In L"},
        {"InputPort", "in_r", "In R"},
        {"OutputPort", "out_l", "Out L"},
        {"OutputPort", "out_r", "Out R"},
    };
    for (int i = 0; i < 4; ++i) {
        const std::string port = portBlock(i);
        EXPECT_THAT(port, testing::HasSubstr("lv2core#AudioPort")) << i;
        EXPECT_THAT(port, testing::HasSubstr(std::string("lv2core#") + audio[i][0])) << i;
        // The trailing newline makes the match exact at its end: a port named "In Left" would not
        // pass for "In L".
        EXPECT_THAT(port, testing::HasSubstr(std::string("Symbol:      ") + audio[i][1] + "\n")) << i;
        EXPECT_THAT(port, testing::HasSubstr(std::string("Name:        ") + audio[i][2] + "\n")) << i;
    }
    const char* controls[][3] = {
        {"warp", "Warp", "0.200000"},     {"pitch", "Pitch", "0.350000"},
        {"filter", "Filter", "0.000000"}, {"revamt", "RevAmt", "0.250000"},
        {"roomsz", "RoomSz", "0.360000"},
    };
    // Controls follow the four audio ports, so row i is port 4 + i: filter, row 2, is port 6.
    for (int i = 0; i < 5; ++i) {
        const std::string port = portBlock(4 + i);
        EXPECT_THAT(port, testing::HasSubstr("lv2core#ControlPort")) << controls[i][1];
        EXPECT_THAT(port, testing::HasSubstr("lv2core#InputPort")) << controls[i][1];
        // One contiguous string from symbol to default, so the five lines must also stand in this
        // order with nothing between them.
        EXPECT_THAT(port, testing::HasSubstr(std::string("\t\tSymbol:      ") + controls[i][0] + "\n"
                                             "\t\tName:        " + controls[i][1] + "\n"
                                             "\t\tMinimum:     0.000000\n"
                                             "\t\tMaximum:     1.000000\n"
                                             "\t\tDefault:     " + controls[i][2]))
            << controls[i][1];
    }
    EXPECT_EQ(portBlock(9), "") << "nine ports, no more";
}

// The golden renders' settings whose values are all stored before the first block:
// the values as the symbols take them, printed so that they read back as the same
// floats, and the reference file that holds the VST 2 build's output for them.
struct GoldenSetting {
    // Also the stem of the reference file in GOLDEN_DIR and part of both output file names.
    const char* name;
    const char* values[5];  // warp, pitch, filter, revamt, roomsz
};

// Nine significant digits are enough for any 32-bit float to survive the trip through text:
// 0.333333343 reads back as the float nearest to one third.
const GoldenSetting kGoldenSettings[] = {
    {"pitch_below_one", {"0.2", "0.1", "0", "0.25", "0.36"}},
    {"pitch_one", {"0.3", "0.333333343", "0", "0", "0.36"}},
    {"pitch_above_one", {"0.5", "0.8", "0", "0.25", "0.36"}},
    {"filter_on", {"0.4", "0.35", "0.7", "0.3", "0.5"}},
    {"large_room", {"0.2", "0.35", "0.1", "0.8", "1"}},
};
// Same order as GoldenSetting::values and as the parameter numbers given to plughost: one index
// serves all three.
constexpr const char* kSymbols[] = {"warp", "pitch", "filter", "revamt", "roomsz"};
// Half a second at 44100 Hz. In stereo that is 44100 floats, so a matching reference file holds
// 176400 bytes.
constexpr size_t kGoldenFrames = 22050;

// A golden file: interleaved 32-bit floats, little-endian.
std::vector<float> goldenSamples(const std::string& name)
{
    // The bytes are copied into floats as they stand, which gives the right values only on a
    // little-endian machine. Bytes beyond the last whole float are dropped.
    const std::string bytes = readTextFile(fs::path(GOLDEN_DIR) / (name + ".f32"));
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

// A wrong channel count or format is recorded as a failure but the samples are still returned, so
// the caller's comparison reports as well.
std::vector<float> samplesOf(const fs::path& path, int expectedFormat)
{
    const AudioData audio = readAudio(path);
    EXPECT_EQ(audio.channels, 2) << path;
    EXPECT_EQ(audio.format, expectedFormat) << path;
    return audio.samples;
}

// Stricter than comparing floats: 0.0 and -0.0 differ here, while identical NaNs match. The size
// test comes first because memcmp reads a.size() floats from both.
bool sameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(Lv2Bundle, Lv2applySoundsLikePlughostThroughTheVst2Build)
{
    const fs::path dir = freshTestDir();
    const StereoBuffer golden = makeTestSignal(kGoldenFrames);
    AudioData input;
    input.channels = 2;
    input.sampleRate = 44100;
    // Float samples reach both programs without rounding to integers. The outputs are held to the
    // same format, since a bit-for-bit comparison would mean little after a conversion.
    input.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    for (size_t i = 0; i < golden.frames(); ++i) {
        input.samples.insert(input.samples.end(), {golden.left[i], golden.right[i]});
    }
    writeAudio(dir / "in.wav", input);

    for (const GoldenSetting& setting : kGoldenSettings) {
        const fs::path lv2Out = dir / (std::string("lv2-") + setting.name + ".wav");
        const fs::path vstOut = dir / (std::string("vst-") + setting.name + ".wav");
        std::vector<std::string> lv2apply{LV2APPLY, "-i", (dir / "in.wav").string(), "-o",
                                          lv2Out.string()};
        std::vector<std::string> render{"render", WARPFX_PLUGIN, (dir / "in.wav").string(),
                                        vstOut.string()};
        for (int i = 0; i < 5; ++i) {
            // lv2apply takes a control by symbol, plughost by number. For pitch_one, i = 1 adds
            // "-c pitch 0.333333343" to one and "--param 1=0.333333343" to the other.
            lv2apply.insert(lv2apply.end(), {"-c", kSymbols[i], setting.values[i]});
            render.insert(render.end(), {"--param", std::to_string(i) + "=" + setting.values[i]});
        }
        lv2apply.push_back(kPluginUri);
        const ProcessResult applied = runProcess(lv2apply, lv2Environment());
        ASSERT_EQ(applied.exitCode, 0) << setting.name << ": " << applied.err;
        const ProcessResult rendered = runPlughost(render);
        ASSERT_EQ(rendered.exitCode, 0) << setting.name << ": " << rendered.err;

        const std::vector<float> lv2 = samplesOf(lv2Out, input.format);
        const std::vector<float> vst = samplesOf(vstOut, input.format);
        // The output must be as long as the input, with no tail added and no latency cut off.
        EXPECT_EQ(lv2.size(), input.samples.size()) << setting.name;
        EXPECT_TRUE(sameBits(lv2, vst)) << setting.name << ": lv2apply and plughost differ";
        EXPECT_TRUE(sameBits(lv2, goldenSamples(setting.name)))
            << setting.name << ": lv2apply differs from the golden render";
    }
}

TEST(Lv2Bundle, Lv2benchRunsThePlugin)
{
    // 65536 frames in blocks of 512 are 128 blocks. The measured time is not checked, as it
    // depends on the machine.
    const ProcessResult result =
        runProcess({LV2BENCH, "-n", "65536", "-b", "512", kPluginUri}, lv2Environment());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, testing::HasSubstr(kPluginUri)) << result.out << result.err;
}

}  // namespace
