// The Windows build under wine against the native build: the same plug-in source
// must declare the same things and make the same sound through either host.
#include <sndfile.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "tests/host/support/audio_files.h"
#include "tests/host/support/host_test_support.h"

namespace hosttest {
namespace {

using ::testing::HasSubstr;

// The Windows build, or a skip that says why there is none.
#define REQUIRE_WIN32_BUILD(build)                                                                           \
    const auto build = findWin32Build();                                                                     \
    if (!build) GTEST_SKIP() << "no win32 build in " << WIN32_BUILD_DIR << " (build the win32 preset first)"

ProcessResult runWinePlughost(const Win32Build& build, const std::vector<std::string>& args) {
    return runProcess(wineCommand(build.plughost, args));
}

struct PluginPair {
    const char* what;
    bool warpfx;
};

void PrintTo(const PluginPair& c, std::ostream* os) { *os << c.what; }

class WineInfo : public ::testing::TestWithParam<PluginPair> {};

TEST_P(WineInfo, MatchesTheNativeBuildLineForLine) {
    REQUIRE_WIN32_BUILD(win32);
    const std::string native = GetParam().warpfx ? nativeWarpfx() : TEST_GAIN_PLUGIN;
    const std::string windows = GetParam().warpfx ? win32->warpfx : win32->testGainPlugin;
    if (native.empty() || windows.empty()) GTEST_SKIP() << "warpfx is not built in both trees";

    const ProcessResult expected = runPlughost({"info", native});
    const ProcessResult result = runWinePlughost(*win32, {"info", winePath(windows)});
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, expected.out);
}

INSTANTIATE_TEST_SUITE_P(Plugins, WineInfo, ::testing::Values(PluginPair{"testGain", false}, PluginPair{"warpfx", true}),
                         [](const auto& info) { return std::string(info.param.what); });

struct RenderCase {
    const char* what;
    bool warpfx;
    std::vector<std::string> options;
};

void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.what; }

class WineRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(WineRender, MatchesTheNativeBuildWithinOneMillionth) {
    REQUIRE_WIN32_BUILD(win32);
    const std::string native = GetParam().warpfx ? nativeWarpfx() : TEST_GAIN_PLUGIN;
    const std::string windows = GetParam().warpfx ? win32->warpfx : win32->testGainPlugin;
    if (native.empty() || windows.empty()) GTEST_SKIP() << "warpfx is not built in both trees";

    const std::filesystem::path dir = freshTestDir();
    const std::vector<float> signal = testSignal(20000, 2);
    writeAudio(dir / "in.wav", {2, 44100, SF_FORMAT_WAV | SF_FORMAT_FLOAT, signal});
    writeRaw(dir / "in.raw", signal);

    std::vector<std::string> nativeArgs{"render", native, (dir / "in.wav").string(), (dir / "out.wav").string()};
    std::vector<std::string> wineArgs{"render", winePath(windows), winePath(dir / "in.raw"), winePath(dir / "out.raw")};
    for (const std::string& option : GetParam().options) {
        nativeArgs.push_back(option);
        wineArgs.push_back(option);
    }
    const ProcessResult nativeResult = runPlughost(nativeArgs);
    ASSERT_EQ(nativeResult.exitCode, 0) << nativeResult.err;
    const ProcessResult wineResult = runWinePlughost(*win32, wineArgs);
    ASSERT_EQ(wineResult.exitCode, 0) << wineResult.err;

    const AudioData expected = readAudio(dir / "out.wav");
    const std::vector<float> actual = readRaw(dir / "out.raw");
    ASSERT_EQ(actual.size(), expected.samples.size());
    float largest = 0.0f;
    for (size_t i = 0; i < actual.size(); ++i) largest = std::max(largest, std::fabs(actual[i] - expected.samples[i]));
    EXPECT_LE(largest, 1e-6f);
    EXPECT_TRUE(std::any_of(actual.begin(), actual.end(), [](float s) { return s != 0.0f; }));
}

INSTANTIATE_TEST_SUITE_P(
    Plugins, WineRender,
    ::testing::Values(RenderCase{"testGain", false, {"--set", "5000:Left=0.25", "--block", "333"}},
                      RenderCase{"warpfxDefaults", true, {}},
                      RenderCase{"warpfxSettings", true,
                                 {"--param", "Warp=0.6", "--param", "Pitch=0.15", "--param", "RevAmt=0.5",
                                  "--param", "RoomSz=0.7", "--set", "10000:Filter=0.4", "--accumulate"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(WineErrors, AreOneLineAndAFailingExitAsNatively) {
    REQUIRE_WIN32_BUILD(win32);
    const std::filesystem::path dir = freshTestDir();
    for (const auto& [plugin, reason] :
         {std::pair<std::string, std::string>{winePath(dir / "missing.dll"), "no plug-in file"},
          {winePath(win32->nullEntryPlugin), "returned null"}}) {
        const ProcessResult result = runWinePlughost(*win32, {"info", plugin});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(lines(result.err).size(), 1u) << result.err;
        EXPECT_THAT(result.err, HasSubstr(reason));
    }
}

}  // namespace
}  // namespace hosttest
