// Reference renders: a fixed generated input through the effect at a handful of
// settings, compared with outputs committed under golden/.
//
// How the references were made: this implementation rendered them (run the test
// with WARPFX_REGENERATE_GOLDEN=1 to write them again into the source tree). They
// are checked on every run as well: each setting is also rendered through the
// literal reference engine of the engine tests, driven the way the effect drives
// its engine, and the effect's output must match it bit for bit. Regenerate them
// only for an intended change of the sound, and say so where the change is made.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <ostream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "engine/denormal_guard.h"
#include "plugin/effect.h"
#include "tests/engine/engine_paths_fixture.h"
#include "tests/engine/literal_engine.h"
#include "tests/plugin/render.h"
#include "tests/plugin/test_editors.h"

namespace {

constexpr size_t kFrames = 22050;
constexpr int32_t kBlock = 441;

struct GoldenSetting {
    const char* name;
    float values[kNumParams];  // stored before the first block
    // A Warp store at the start of the block beginning at this frame (0: none).
    size_t warpChangeFrame;
    float warpChangeValue;
};

const GoldenSetting kSettings[] = {
    {"pitch_below_one", {0.2f, 0.1f, 0.0f, 0.25f, 0.36f}, 0, 0.0f},
    {"pitch_one", {0.3f, 1.0f / 3.0f, 0.0f, 0.0f, 0.36f}, 0, 0.0f},
    {"pitch_above_one", {0.5f, 0.8f, 0.0f, 0.25f, 0.36f}, 0, 0.0f},
    {"filter_on", {0.4f, 0.35f, 0.7f, 0.3f, 0.5f}, 0, 0.0f},
    {"large_room", {0.2f, 0.35f, 0.1f, 0.8f, 1.0f}, 0, 0.0f},
    {"warp_change", {0.1f, 0.35f, 0.0f, 0.25f, 0.36f}, 11025, 0.9f},
};

void PrintTo(const GoldenSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

std::string goldenPath(const GoldenSetting& setting)
{
    return std::string(WARPFX_GOLDEN_DIR) + "/" + setting.name + ".f32";
}

StereoBuffer renderSetting(const GoldenSetting& setting)
{
    resetFakeHost();
    HostedEffect effect(createEffectInstance(fakeHostCallback, createQuietEditor));
    for (int32_t i = 0; i < kNumParams; ++i) {
        effect.setParameter(i, setting.values[i]);
    }
    return render(effect, makeTestSignal(kFrames), EntryPoint::Replacing, fixedBlocks(kBlock),
                  [&](size_t start) {
                      if (setting.warpChangeFrame != 0 && start == setting.warpChangeFrame) {
                          effect.setParameter(0, setting.warpChangeValue);
                      }
                  });
}

// The same render through the literal engine: the zero set-up of construction, the
// set-up of the first block with the stored values, and one more for a Warp change.
StereoBuffer renderLiterally(const GoldenSetting& setting)
{
    std::vector<unsigned char> block(static_cast<size_t>(warpEngineStateSize()), 0);
    auto* engine = reinterpret_cast<WarpEngine*>(block.data());
    StereoBuffer in = makeTestSignal(kFrames);
    StereoBuffer out(kFrames);
    DenormalGuard flushDenormals;
    WarpEngineParams zeros{0, 0, 0, 0, 0};
    literal::setup(&zeros, engine);
    float values[kNumParams];
    std::copy(std::begin(setting.values), std::end(setting.values), values);
    for (size_t start = 0; start < kFrames; start += kBlock) {
        const bool warpChange = setting.warpChangeFrame != 0 && start == setting.warpChangeFrame;
        if (warpChange) {
            values[0] = setting.warpChangeValue;
        }
        if (start == 0 || warpChange) {
            WarpEngineParams params{values[0], values[1], values[2], values[3], values[4]};
            literal::setup(&params, engine);
        }
        const auto frames = static_cast<int32_t>(std::min<size_t>(kBlock, kFrames - start));
        literal::processReplacing(in.left.data() + start, in.right.data() + start,
                                  out.left.data() + start, out.right.data() + start, frames,
                                  engine);
    }
    return out;
}

// Interleaved 32-bit floats in the machine's byte order (little-endian on every target).
bool writeFrames(const std::string& path, const StereoBuffer& frames)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < frames.frames() && ok; ++i) {
        const float pair[2] = {frames.left[i], frames.right[i]};
        ok = std::fwrite(pair, sizeof pair, 1, file) == 1;
    }
    return std::fclose(file) == 0 && ok;
}

bool readFrames(const std::string& path, StereoBuffer& frames)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < frames.frames() && ok; ++i) {
        float pair[2];
        ok = std::fread(pair, sizeof pair, 1, file) == 1;
        frames.left[i] = pair[0];
        frames.right[i] = pair[1];
    }
    ok = ok && std::fgetc(file) == EOF;
    std::fclose(file);
    return ok;
}

::testing::AssertionResult sameFrames(const StereoBuffer& actual, const StereoBuffer& expected)
{
    for (size_t i = 0; i < expected.frames(); ++i) {
        if (actual.left[i] != expected.left[i] || actual.right[i] != expected.right[i]) {
            return ::testing::AssertionFailure()
                   << "first departure at frame " << i << ": " << actual.left[i] << " "
                   << actual.right[i] << " instead of " << expected.left[i] << " "
                   << expected.right[i];
        }
    }
    return ::testing::AssertionSuccess();
}

bool regenerating()
{
    const char* flag = std::getenv("WARPFX_REGENERATE_GOLDEN");
    return flag != nullptr && std::string(flag) == "1";
}

// Each setting on each of the engine's vector paths.
class GoldenRender
    : public ::testing::TestWithParam<std::tuple<GoldenSetting, engine_test::EnginePath>> {};

TEST_P(GoldenRender, MatchesTheReference)
{
    const GoldenSetting& setting = std::get<0>(GetParam());
    const engine_test::EnginePath& path = std::get<1>(GetParam());
    if (engine_test::pathMissing(path)) {
        GTEST_SKIP() << "this processor or build has no AVX";
    }
    const engine_test::HeldToPath held(path.paths);
    const StereoBuffer output = renderSetting(setting);
    const StereoBuffer literal = renderLiterally(setting);
    ASSERT_TRUE(sameFrames(output, literal)) << "against the literal engine";
    if (regenerating()) {
        ASSERT_TRUE(writeFrames(goldenPath(setting), output)) << goldenPath(setting);
        GTEST_SKIP() << "wrote " << goldenPath(setting);
    }
    StereoBuffer expected(kFrames);
    ASSERT_TRUE(readFrames(goldenPath(setting), expected)) << "missing or short " << goldenPath(setting);

    // Every build we ship renders these bit for bit, so a departure of any size is a
    // change of the sound.
    EXPECT_TRUE(sameFrames(output, expected)) << "against " << goldenPath(setting);
}

INSTANTIATE_TEST_SUITE_P(Settings, GoldenRender,
                         ::testing::Combine(::testing::ValuesIn(kSettings),
                                            ::testing::ValuesIn(engine_test::kEnginePaths)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
