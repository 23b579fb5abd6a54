// warpfx_engine_path_cost [RUNS]: the engine's cost per stereo frame on each of its
// vector paths, at the defaults, the most expensive settings and grains of two
// samples: the median over RUNS (5 unless given) of 10 seconds of audio each.
//
// Built for every target from the same source, so that the path each build chooses
// by default can be checked against the others where it runs (the 32-bit build has
// half the vector registers of the 64-bit ones). Pin it to one core.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "engine/denormal_guard.h"
#include "engine/engine_paths.h"
#include "engine/warp_engine.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr int kMeasuredBlocks = 10 * 44100 / kBlock;
constexpr int kWarmUpBlocks = 44100 / kBlock;

struct Setting {
    const char* name;
    WarpEngineParams params;
};

constexpr Setting kSettings[] = {
    {"defaults", {0.2f, 0.35f, 0.0f, 0.25f, 0.36f}},
    {"most_expensive", {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    {"warp_zero", {0.0f, 1.0f, 1.0f, 1.0f, 0.0f}},
};

struct Path {
    const char* name;
    WarpEnginePaths paths;
};

constexpr Path kPaths[] = {
    {"one_lane", {1, false, true}},
    {"two_lanes_sse2", {2, false, true}},
    {"four_lanes_sse2", {4, false, true}},
    {"four_lanes_avx", {4, true, true}},
    {"eight_lanes_avx512", {8, true, true}},
};

bool available(const Path& path)
{
    return (!path.paths.avx || warpEngineHasAvx()) &&
           (path.paths.widestReverbGroup <= 4 || warpEngineHasAvx512());
}

// The replacing kernel leaves the dry signal in its inputs, so every block's input is
// copied afresh from the noise.
double nsPerFrame(const Setting& setting, int runs)
{
    std::vector<float> noiseL(kBlock), noiseR(kBlock), inL(kBlock), inR(kBlock), outL(kBlock),
        outR(kBlock);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (int32_t i = 0; i < kBlock; ++i) {
        noiseL[size_t(i)] = noise(random);
        noiseR[size_t(i)] = noise(random);
    }
    const std::unique_ptr<WarpEngine> state(new WarpEngine{});
    WarpEngineParams params{};
    warpEngineSetup(&params, state.get());
    params = setting.params;
    warpEngineSetup(&params, state.get());
    const auto blocks = [&](int count) {
        for (int b = 0; b < count; ++b) {
            std::copy(noiseL.begin(), noiseL.end(), inL.begin());
            std::copy(noiseR.begin(), noiseR.end(), inR.begin());
            warpEngineProcessReplacing(inL.data(), inR.data(), outL.data(), outR.data(), kBlock,
                                       state.get());
        }
    };
    blocks(kWarmUpBlocks);
    std::vector<double> results;
    for (int r = 0; r < runs; ++r) {
        const auto started = std::chrono::steady_clock::now();
        blocks(kMeasuredBlocks);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        results.push_back(seconds * 1e9 / (double(kMeasuredBlocks) * kBlock));
    }
    std::sort(results.begin(), results.end());
    return results[results.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const DenormalGuard guard;
    std::printf("%-20s", "ns per frame");
    for (const Setting& setting : kSettings)
        std::printf(" %15s", setting.name);
    std::printf("\n");
    for (const Path& path : kPaths) {
        if (!available(path))
            continue;
        warpEngineUsePaths(path.paths);
        std::printf("%-20s", path.name);
        for (const Setting& setting : kSettings)
            std::printf(" %15.2f", nsPerFrame(setting, runs));
        std::printf("\n");
    }
    warpEngineUsePaths(warpEngineAllPaths());
    return 0;
}
