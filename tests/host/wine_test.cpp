// The Windows builds under wine against the native build: the same plug-in source
// must declare the same things and make the same sound through every host.
#include <sndfile.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tuple>

#include "tests/host/support/audio_files.h"
#include "tests/host/support/host_test_support.h"

namespace hosttest {
namespace {

using ::testing::HasSubstr;

// A Windows build whose programs can run here, or a skip that says why there is none.
#define REQUIRE_WINDOWS_BUILD(build, preset)                                                                \
    const auto build = findWindowsBuild(preset);                                                            \
    if (!build)                                                                                             \
    GTEST_SKIP() << "no " << (preset) << " build in " << windowsBuildDir(preset) << " (build the " << (preset) \
                 << " preset first)";                                                                 \
    if (const std::string why = whyWineCannotRun(build->plughost); !why.empty()) GTEST_SKIP() << why

// Passes args on unchanged, so file names in them must already have gone through winePath.
ProcessResult runWinePlughost(const WindowsBuild& build, const std::vector<std::string>& args) {
    return runProcess(build.plughostCommand(args));
}

// One plug-in to compare between the builds. what becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct PluginPair {
    const char* what;
    bool warpfx;
};

// GoogleTest finds this by the argument's type and prints the name instead of the struct's bytes.
void PrintTo(const PluginPair& c, std::ostream* os) { *os << c.what; }

class WineInfo : public ::testing::TestWithParam<std::tuple<std::string, PluginPair>> {};

// The native output is the reference and is compared as one whole text. Both exit codes are
// checked first, so that two failed runs with the same empty output cannot pass as a match.
TEST_P(WineInfo, MatchesTheNativeBuildLineForLine) {
    const auto& [preset, plugins] = GetParam();
    REQUIRE_WINDOWS_BUILD(build, preset);
    const std::string native = plugins.warpfx ? nativeWarpfx() : TEST_GAIN_PLUGIN;
    const std::string windows = plugins.warpfx ? build->warpfx : build->testGainPlugin;
    // findWindowsBuild has already required the Windows test plug-in, so on that side only warpfx
    // can be empty.
    if (native.empty() || windows.empty()) GTEST_SKIP() << "warpfx is not built in both trees";

    const ProcessResult expected = runPlughost({"info", native});
    const ProcessResult result = runWinePlughost(*build, {"info", winePath(windows)});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected.out);
}

// Two presets with two plug-ins each make four tests.
INSTANTIATE_TEST_SUITE_P(Plugins, WineInfo,
                         ::testing::Combine(::testing::ValuesIn(windowsPresets()),
                                            ::testing::Values(PluginPair{"testGain", false}, PluginPair{"warpfx", true})),
                         [](const auto& info) {
                             // Gives names such as win32_testGain.
                             return std::get<0>(info.param) + "_" + std::get<1>(info.param).what;
                         });

enum class RenderPlugin { testGain, testGainNoInputs, warpfx };

// One render to compare. The options go to both hosts word for word, so a file name among them
// would not be translated for wine.
struct RenderCase {
    const char* what;
    RenderPlugin plugin;
    std::vector<std::string> options;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.what; }

// The native and the Windows module of one plug-in; empty where it is not built.
std::pair<std::string, std::string> renderModules(RenderPlugin plugin, const WindowsBuild& build) {
    switch (plugin) {
        case RenderPlugin::testGain:
            return {TEST_GAIN_PLUGIN, build.testGainPlugin};
        case RenderPlugin::testGainNoInputs:
            return {TEST_GAIN_NO_INPUTS_PLUGIN, build.testGainNoInputsPlugin};
        case RenderPlugin::warpfx:
            return {nativeWarpfx(), build.warpfx};
    }
    // The switch covers each enumerator, so only a value outside the enum gets here; the empty
    // pair then makes the test skip.
    return {};
}

class WineRender : public ::testing::TestWithParam<std::tuple<std::string, RenderCase>> {};

// Renders one signal through both builds, the native one from and to WAV and the Windows one from
// and to raw floats, and compares the results sample by sample.
TEST_P(WineRender, MatchesTheNativeBuildWithinOneMillionth) {
    const auto& [preset, render] = GetParam();
    REQUIRE_WINDOWS_BUILD(build, preset);
    const auto [native, windows] = renderModules(render.plugin, *build);
    if (native.empty() || windows.empty()) GTEST_SKIP() << "warpfx is not built in both trees";

    const std::filesystem::path dir = freshTestDir();
    const std::vector<float> signal = testSignal(20000, 2);
    // Float samples give the native host the same values as the raw file. 16-bit samples would
    // round in steps of 1/32768, about 0.00003, far more than the difference allowed below.
    writeAudio(dir / "in.wav", {2, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT, signal});
    writeRaw(dir / "in.raw", signal);

    std::vector<std::string> nativeArgs{"render", native, (dir / "in.wav").string(), (dir / "out.wav").string()};
    // Each file name is translated for wine here, while the native command takes the paths as they
    // are.
    std::vector<std::string> wineArgs{"render", winePath(windows), winePath(dir / "in.raw"), winePath(dir / "out.raw")};
    for (const std::string& option : render.options) {
        nativeArgs.push_back(option);
        wineArgs.push_back(option);
    }
    const ProcessResult nativeResult = runPlughost(nativeArgs);
    ASSERT_EQ(nativeResult.exitCode, 0) << nativeResult.err;
    const ProcessResult wineResult = runWinePlughost(*build, wineArgs);
    ASSERT_EQ(wineResult.exitCode, 0) << wineResult.err;

    const AudioData expected = readAudio(dir / "out.wav");
    const std::vector<float> actual = readRaw(dir / "out.raw");
    // Has to stop the test on a mismatch, because the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(actual.size(), expected.samples.size());
    float largest = 0.0f;
    for (size_t i = 0; i < actual.size(); ++i) largest = std::max(largest, std::fabs(actual[i] - expected.samples[i]));
    // The limit is absolute and holds for the worst single sample: 0.2500005 against 0.25 passes,
    // 0.250002 does not.
    EXPECT_LE(largest, 1e-6f);
    // Two silent outputs would match perfectly, so at least one sample must not be zero.
    EXPECT_TRUE(std::any_of(actual.begin(), actual.end(), [](float s) { return s != 0.0f; }));
}

// Four cases under two presets make eight tests. The test plug-ins show differences between the
// hosts, and the warpfx cases add the real plug-in with its defaults and with changed settings.
INSTANTIATE_TEST_SUITE_P(
    Plugins, WineRender,
    ::testing::Combine(
        ::testing::ValuesIn(windowsPresets()),
        ::testing::Values(RenderCase{"testGain", RenderPlugin::testGain, {"--set", "5000:Left=0.25", "--block", "333"}},
                          RenderCase{"testGainNoInputs", RenderPlugin::testGainNoInputs, {"--param", "Left=0.25"}},
                          RenderCase{"warpfxDefaults", RenderPlugin::warpfx, {}},
                          RenderCase{"warpfxSettings", RenderPlugin::warpfx,
                                     {"--param", "Warp=0.6", "--param", "Pitch=0.15", "--param", "RevAmt=0.5",
                                      "--param", "RoomSz=0.7", "--set", "10000:Filter=0.4", "--accumulate"}})),
    [](const auto& info) { return std::get<0>(info.param) + "_" + std::get<1>(info.param).what; });

class WineOutput : public ::testing::TestWithParam<std::string> {};

// What is at the output's name decides as natively: a read-only file (a file without
// write permission is read-only to wine) is refused and left as it was, a symbolic
// link's target is written and the link stays, the NUL device is written in place.
TEST_P(WineOutput, NeverReplacesWhatItMustNot) {
    REQUIRE_WINDOWS_BUILD(build, GetParam());
    const std::filesystem::path dir = freshTestDir();
    writeRaw(dir / "in.raw", testSignal(1000, 2));
    // Takes the output name as wine is to see it: winePath would turn NUL into an ordinary path on
    // drive Z:.
    const auto render = [&](const std::string& output) {
        return runWinePlughost(*build, {"render", winePath(build->testGainPlugin), winePath(dir / "in.raw"), output});
    };

    // The old text shows afterwards whether the file was touched. Only the read permissions are
    // set, which takes the owner's write permission away.
    writeTextFile(dir / "read-only.raw", "old");
    std::filesystem::permissions(dir / "read-only.raw", std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::group_read |
                                                            std::filesystem::perms::others_read);
    const ProcessResult refused = render(winePath(dir / "read-only.raw"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err, HasSubstr("read-only"));
    // Exactly one line: a refusal without a message fails here too, since empty text has no lines.
    EXPECT_EQ(lines(refused.err).size(), 1u) << refused.err;
    EXPECT_EQ(readTextFile(dir / "read-only.raw"), "old");

    writeTextFile(dir / "target.raw", "old");
    // The link's target is relative, so it is looked up in the link's own folder and names the
    // target.raw written above.
    std::filesystem::create_symlink("target.raw", dir / "link.raw");
    const ProcessResult linked = render(winePath(dir / "link.raw"));
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    // is_symlink looks at the link itself, so an output file put in its place would be noticed.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.raw"));
    // 1000 frames of 2 channels make 2000 floats, so the three bytes of old text were replaced
    // through the link.
    EXPECT_EQ(readRaw(dir / "target.raw").size(), 2000u);

    const ProcessResult toNull = render("NUL");
    EXPECT_EQ(toNull.exitCode, 0) << toNull.err;
    // The full list also shows that none of the three renders left a further file in this folder,
    // be it a temporary one or one called NUL.
    EXPECT_THAT(filesIn(dir), ::testing::ElementsAre("in.raw", "link.raw", "read-only.raw", "target.raw"));
}

INSTANTIATE_TEST_SUITE_P(Presets, WineOutput, ::testing::ValuesIn(windowsPresets()),
                         [](const auto& info) { return info.param; });

class WineErrors : public ::testing::TestWithParam<std::string> {};

// Runs info on a file that does not exist and on a plug-in that the build provides for the null
// case. The checks do not stop the test, so the second case runs even when the first one fails.
TEST_P(WineErrors, AreOneLineAndAFailingExitAsNatively) {
    REQUIRE_WINDOWS_BUILD(build, GetParam());
    const std::filesystem::path dir = freshTestDir();
    // Each pair holds the plug-in's name for wine and a part of the message expected for it. The
    // folder is fresh, so missing.dll cannot exist.
    for (const auto& [plugin, reason] :
         {std::pair<std::string, std::string>{winePath(dir / "missing.dll"), "no plug-in file"},
          {winePath(build->nullEntryPlugin), "returned null"}}) {
        const ProcessResult result = runWinePlughost(*build, {"info", plugin});
        EXPECT_EQ(result.exitCode, 1);
        // The message belongs on standard error alone; a script that reads standard output must
        // find nothing there.
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_THAT(result.err, HasSubstr(reason));
    }
}

// The parameter is the preset's name and serves as the test's name as it is, such as win64.
INSTANTIATE_TEST_SUITE_P(Presets, WineErrors, ::testing::ValuesIn(windowsPresets()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace hosttest
