// plughost info: what it prints for plug-ins of ours and of others, and how it
// refuses files that are not plug-ins.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/host/support/host_test_support.h"

namespace hosttest {
namespace {

using ::testing::HasSubstr;

// Compares the whole output, so any change to a label, column width or line order in info has to
// be made here too. The quotes make the padding in " Left " visible. The id's bytes 57 66 78 47
// are the ASCII codes of WfxG, and flags 0x11 are 0x01 plus 0x10, one bit for each name. A value
// of 0.5 shows as 0.00 dB because the gain is twice the value, here 1.
TEST(PlughostInfo, PrintsTheTestPluginsIdentityParametersAndPrograms) {
    const ProcessResult result = runPlughost({"info", TEST_GAIN_PLUGIN});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out,
              "effect name:    \"Test Gain\"\n"
              "vendor:         \"warpfx tests\"\n"
              "product:        \"Test Gain Fixture\"\n"
              "vendor version: 1001\n"
              "unique id:      0x57667847 'WfxG'\n"
              "version:        1001\n"
              "vst version:    2400\n"
              "category:       1 (effect)\n"
              "inputs:         2\n"
              "outputs:        2\n"
              "flags:          0x00000011 has-editor can-replacing\n"
              "initial delay:  0\n"
              "editor:         yes (200 x 120)\n"
              "parameters: 2\n"
              "  index  name       label  display  value\n"
              "  0      \" Left \"   \"dB\"   \"0.00\"   0.500000\n"
              "  1      \" Right \"  \"dB\"   \"0.00\"   0.500000\n"
              "programs: 2 (current 0)\n"
              "  0  \"Unity\"\n"
              "  1  \"Quiet\"\n");
}

// Each expected line is looked for by itself, so other lines may change freely. The id has no
// quoted text after it: its first byte, B9, is not an ASCII character. Flags 0x19 are the test
// plug-in's 0x11 plus 0x08, which adds can-mono.
TEST(PlughostInfo, PrintsWarpfxAsItDeclaresItself) {
    const std::string warpfx = nativeWarpfx();
    if (warpfx.empty()) GTEST_SKIP() << "warpfx.so is not built in this tree";
    const ProcessResult result = runPlughost({"info", warpfx});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const char* expected : {"effect name:    \"Effect\"\n", "vendor:         \"Vendor String\"\n",
                                 "product:        \"Effect Demo\"\n", "vendor version: 1\n",
                                 "unique id:      0xB96B767A\n", "inputs:         2\n", "outputs:        2\n",
                                 "flags:          0x00000019 has-editor can-mono can-replacing\n",
                                 "parameters: 5\n", "programs: 64 (current 0)\n"})
        EXPECT_THAT(result.out, HasSubstr(expected));
    // Names keep their padding; displays print "%2.5f" of the defaults.
    for (const char* row : {"\" Warp   \"  \" Warp   \"  \"0.20000\"  0.200000", "\" Pitch  \"  \" Pitch  \"  \"0.35000\"  0.350000",
                            "\" Filter \"  \" Filter \"  \"0.00000\"  0.000000", "\" RevAmt \"  \" RevAmt \"  \"0.25000\"  0.250000",
                            "\" RoomSz \"  \" RoomSz \"  \"0.36000\"  0.360000"})
        EXPECT_THAT(result.out, HasSubstr(row));
    // With 64 programs the index column is two characters wide, so 0 is followed by one more space
    // than in the two-program list above. Rows 0 and 63 pin both ends of the list.
    EXPECT_THAT(result.out, HasSubstr("  0   \"Default\"\n"));
    EXPECT_THAT(result.out, HasSubstr("  63  \"Default\"\n"));
}

// Code we did not write checks our side of the binary interface: a Debian plug-in
// that exports VSTPluginMain and loads a shared core library beside it.
TEST(PlughostInfo, LoadsAThirdPartyPlugin) {
    const std::string plugin = "/usr/lib/vst/lsp-plugins/comp-delay-stereo.so";
    if (!std::filesystem::exists(plugin)) GTEST_SKIP() << "lsp-plugins-vst is not installed";
    // Its library leaks a little at unload; in a sanitizer build that is not ours to report.
    ProcessOptions options;
    // A leak report would make the process exit with a nonzero code and fail the test. Builds
    // without the sanitizer ignore the variable.
    options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
    const ProcessResult result = runPlughost({"info", plugin}, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr("effect name:    \"Delay Compensator Stereo\"\n"));
    const std::vector<std::string> out = lines(result.out);
    // rfind with position 0 matches only at the start of the line, so the same text further along
    // a line is not taken for the header.
    const auto header = std::find_if(out.begin(), out.end(), [](const std::string& l) { return l.rfind("parameters: ", 0) == 0; });
    ASSERT_NE(header, out.end());
    // The prefix "parameters: " is 12 characters long, so the count starts at offset 12.
    const int count = std::stoi(header->substr(12));
    EXPECT_GT(count, 0);
    // The rows read below reach header + 1 + count: the column titles follow the header, then one
    // row per parameter. With 5 parameters the last row is header + 6, so at least 7 lines must
    // remain from the header on.
    ASSERT_GT(out.end() - header, count + 1);
    EXPECT_THAT(*(header + 1), HasSubstr("name"));
    EXPECT_THAT(*(header + 2), HasSubstr("0      \"bypass\""));
    // Indexes start at 0, so the last row carries count - 1.
    EXPECT_THAT(*(header + 1 + count), HasSubstr(std::to_string(count - 1) + " "));
}

struct RefusedFile {
    const char* what;
    // Either a real path or one of the words TEXT, DIR and MISSING, which the test replaces, since
    // its directory is only known once it runs.
    std::string path;
    const char* reason;
};

// Makes a failure name the case instead of dumping the struct's bytes.
void PrintTo(const RefusedFile& c, std::ostream* os) { *os << c.what; }

class PlughostInfoRefuses : public ::testing::TestWithParam<RefusedFile> {};

TEST_P(PlughostInfoRefuses, WithOneLineAndAFailingExit) {
    const std::filesystem::path dir = freshTestDir();
    // The name ends in .so, so the refusal has to come from the content and not from the file
    // name.
    writeTextFile(dir / "notes.so", "just some text, not a library\n");
    std::string path = GetParam().path;
    if (path == "TEXT") path = (dir / "notes.so").string();
    if (path == "DIR") path = dir.string();
    if (path == "MISSING") path = (dir / "missing.so").string();

    const ProcessResult result = runPlughost({"info", path});
    // Code 1 marks a file that was refused; mistakes on the command line give 2, as
    // PlughostCommandLine checks.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    const std::vector<std::string> err = lines(result.err);
    // Must be fatal, as the checks below index the first line.
    ASSERT_EQ(err.size(), 1u) << result.err;
    EXPECT_THAT(err[0], HasSubstr("plughost info: error: "));
    EXPECT_THAT(err[0], HasSubstr(GetParam().reason));
}

// The cases run from a path that doesn't exist, through files that can't be loaded, to libraries
// that load but have no entry point, return null from it or return an effect with the wrong magic.
// Each reason is specific to its stage, so a file refused at the wrong stage fails.
INSTANTIATE_TEST_SUITE_P(
    Files, PlughostInfoRefuses,
    ::testing::Values(RefusedFile{"missing", "MISSING", "no plug-in file"},
                      RefusedFile{"folder", "DIR", "is a folder"},
                      RefusedFile{"text", "TEXT", "cannot load"},
                      RefusedFile{"noEntry", NO_ENTRY_LIBRARY, "exports neither main nor VSTPluginMain"},
                      RefusedFile{"nullEntry", NULL_ENTRY_PLUGIN, "returned null"},
                      RefusedFile{"badMagic", BAD_MAGIC_PLUGIN, "without the 'VstP' magic"}),
    [](const auto& info) { return std::string(info.param.what); });

// Covers an unknown command, a missing plug-in, an unknown option, a missing output file and a
// number that doesn't parse. No in.wav is created and no display is required, so these must be
// refused from the arguments alone.
TEST(PlughostCommandLine, RefusesUnknownCommandsAndOptionsAsUsageErrors) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"frobnicate"}, {"info"}, {"info", TEST_GAIN_PLUGIN, "--verbose"},
          {"render", TEST_GAIN_PLUGIN, "in.wav"}, {"editor", TEST_GAIN_PLUGIN, "--after", "soon"}}) {
        const ProcessResult result = runPlughost(args);
        EXPECT_EQ(result.exitCode, 2) << args[0];
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_THAT(result.err, HasSubstr("--help"));
    }
}

}  // namespace
}  // namespace hosttest
