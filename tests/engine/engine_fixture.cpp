/*
 * Builds engines and test signals, and drives the engine's two kernels over them. An engine from
 * makeEngine goes with a signal into processInBlocks, which walks the input and hands back a new
 * buffer of equal length. The engine keeps its state between calls, so successive calls continue
 * one stream.
 */
#include "tests/engine/engine_fixture.h"

#include <cmath>
#include <cstring>
#include <random>

namespace engine_test {

void Stereo::append(const Stereo& more)
{
    left.insert(left.end(), more.left.begin(), more.left.end());
    right.insert(right.end(), more.right.begin(), more.right.end());
}

// Nothing checks the range: from + count must not exceed frames().
Stereo Stereo::slice(size_t from, size_t count) const
{
    Stereo part;
    part.left.assign(left.begin() + from, left.begin() + from + count);
    part.right.assign(right.begin() + from, right.begin() + from + count);
    return part;
}

void setUp(WarpEngine* engine, const Settings& settings)
{
    WarpEngineParams params{settings.warp, settings.pitch, settings.filter, settings.reverbAmount,
                            settings.roomSize};
    warpEngineSetup(&params, engine);
}

EnginePtr makeEngine(const Settings& settings)
{
    EnginePtr engine(new WarpEngine{});
    setUp(engine.get(), Settings{0, 0, 0, 0, 0});
    setUp(engine.get(), settings);
    return engine;
}

Stereo processInBlocks(WarpEngine* engine, Kernel kernel, const Stereo& input,
                       const std::vector<int32_t>& blockSizes)
{
    // The kernel gets a copy, so the caller's signal stays as it was.
    Stereo in = input;
    Stereo out(input.frames());
    size_t done = 0;
    for (size_t b = 0; done < input.frames(); ++b) {
        // The last block is cut to what remains: 3000 frames in sizes {1, 100, 37} end with 1, 100
        // and 1. The list must not be empty, and needs a size other than 0 for the loop to end.
        const auto count = static_cast<int32_t>(
            std::min<size_t>(blockSizes[b % blockSizes.size()], input.frames() - done));
        float* inL = in.left.data() + done;
        float* inR = in.right.data() + done;
        float* outL = out.left.data() + done;
        float* outR = out.right.data() + done;
        if (kernel == Kernel::replacing)
            warpEngineProcessReplacing(inL, inR, outL, outR, count, engine);
        else
            warpEngineProcess(inL, inR, outL, outR, count, engine);
        done += count;
    }
    return out;
}

Stereo process(WarpEngine* engine, Kernel kernel, const Stereo& input)
{
    return processInBlocks(engine, kernel, input, {static_cast<int32_t>(input.frames())});
}

Stereo sine(size_t frames, double periodL, double periodR, float amplitude)
{
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = static_cast<float>(amplitude * std::sin(6.283185307179586 * i / periodL));
        s.right[i] = static_cast<float>(amplitude * std::sin(6.283185307179586 * i / periodR));
    }
    return s;
}

Stereo noise(size_t frames, uint32_t seed, float amplitude)
{
    // One generator feeds both channels in turn, so they differ, and a seed repeats its signal.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> sample(-amplitude, amplitude);
    Stereo s(frames);
    for (size_t i = 0; i < frames; ++i) {
        s.left[i] = sample(random);
        s.right[i] = sample(random);
    }
    return s;
}

bool bitIdentical(const std::vector<float>& a, const std::vector<float>& b)
{
    // Comparing bytes tells 0.0 from -0.0 and lets NaNs of equal bits match. Empty vectors skip
    // memcmp, since their data() may be null.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), sizeof(float) * a.size()) == 0);
}

}  // namespace engine_test
