// warpfx_module_frame_cost MODULE [RUNS]: the built plug-in module as a host loads it,
// processing blocks of 512 stereo frames of noise from memory, at the defaults, the
// most expensive settings and grains of two samples. Prints, per setting, the median
// over RUNS (5 unless given) of the nanoseconds per frame of 20 seconds of audio.
//
// Built for every target from the same source, so that the Windows modules under
// wine and the Linux module are measured alike (bench/dll_against_native compares
// them). Nothing but the process calls runs: no file is read or written and no other
// thread competes, so on one pinned core the wall clock is the module's own time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>
#include <string>
#include <vector>

#include "host/host_state.h"
#include "host/plugin_instance.h"

namespace {

constexpr int32_t kBlock = 512;
constexpr float kSampleRate = 44100.0f;
constexpr int kMeasuredBlocks = 20 * 44100 / kBlock;
constexpr int kWarmUpBlocks = 2 * 44100 / kBlock;

struct Setting {
    const char* name;
    float values[5];  // Warp, Pitch, Filter, RevAmt, RoomSz
};

constexpr Setting kSettings[] = {
    {"defaults", {0.2f, 0.35f, 0.0f, 0.25f, 0.36f}},
    {"most_expensive", {1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    {"warp_zero", {0.0f, 1.0f, 1.0f, 1.0f, 0.0f}},
};

// The replacing call leaves the dry signal in its inputs, so each block's input is
// copied afresh from the noise, as a host hands over new input every block.
struct Buffers {
    std::vector<float> noiseL, noiseR, inL, inR, outL, outR;
    float* inputs[2];
    float* outputs[2];

    Buffers() : noiseL(kBlock), noiseR(kBlock), inL(kBlock), inR(kBlock), outL(kBlock), outR(kBlock)
    {
        std::mt19937 random(7);
        std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
        for (int32_t i = 0; i < kBlock; ++i) {
            noiseL[size_t(i)] = noise(random);
            noiseR[size_t(i)] = noise(random);
        }
        inputs[0] = inL.data();
        inputs[1] = inR.data();
        outputs[0] = outL.data();
        outputs[1] = outR.data();
    }
};

double secondsFor(AEffect& effect, Buffers& buffers, int blocks)
{
    const auto started = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b) {
        std::copy(buffers.noiseL.begin(), buffers.noiseL.end(), buffers.inL.begin());
        std::copy(buffers.noiseR.begin(), buffers.noiseR.end(), buffers.inR.begin());
        effect.processReplacing(&effect, buffers.inputs, buffers.outputs, kBlock);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MODULE [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    try {
        HostState host;
        const PluginInstance plugin(argv[1], host);
        AEffect& effect = plugin.effect();
        if (effect.numInputs < 2 || effect.numOutputs < 2 || effect.numParams < 5 ||
            effect.processReplacing == nullptr) {
            std::fprintf(stderr, "%s is not a stereo effect with five parameters\n", argv[1]);
            return 1;
        }
        plugin.setSampleRateAndBlockSize(kSampleRate, kBlock);
        const ResumedPlugin resumed(plugin);
        Buffers buffers;
        for (const Setting& setting : kSettings) {
            for (int32_t p = 0; p < 5; ++p) plugin.setParameter(p, setting.values[p]);
            secondsFor(effect, buffers, kWarmUpBlocks);
            std::vector<double> nanoseconds;
            for (int r = 0; r < runs; ++r) {
                const double seconds = secondsFor(effect, buffers, kMeasuredBlocks);
                nanoseconds.push_back(seconds * 1e9 / (double(kMeasuredBlocks) * kBlock));
            }
            std::printf("%-16s %8.3f ns per frame\n", setting.name, median(nanoseconds));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
