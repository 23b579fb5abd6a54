// Shared helpers of the engine tests: a zero-filled state block set up the way the
// plug-in sets it up, stereo buffers, and rendering through either kernel.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/warp_engine.h"

namespace engine_test {

struct Settings {
    float warp;
    float pitch;
    float filter;
    float reverbAmount;
    float roomSize;
};

constexpr Settings kDefaults{0.2f, 0.35f, 0.0f, 0.25f, 0.36f};

struct Stereo {
    std::vector<float> left;
    std::vector<float> right;

    explicit Stereo(size_t frames = 0, float value = 0.0f) : left(frames, value), right(frames, value) {}
    size_t frames() const { return left.size(); }
    void append(const Stereo& more);
    Stereo slice(size_t from, size_t count) const;
};

enum class Kernel { replacing, accumulating };

using EnginePtr = std::unique_ptr<WarpEngine>;

// A zero-filled block, then the first set-up with all values 0 and a second one with
// the given values.
EnginePtr makeEngine(const Settings& settings);
void setUp(WarpEngine* engine, const Settings& settings);

// Runs one kernel over the whole input with separate buffers; the accumulating kernel
// adds onto outputs that start at 0.
Stereo process(WarpEngine* engine, Kernel kernel, const Stereo& input);
// The same in blocks: the sizes are used in turn, over and over.
Stereo processInBlocks(WarpEngine* engine, Kernel kernel, const Stereo& input,
                       const std::vector<int32_t>& blockSizes);

Stereo sine(size_t frames, double periodL, double periodR, float amplitude);
Stereo noise(size_t frames, uint32_t seed, float amplitude);

bool bitIdentical(const std::vector<float>& a, const std::vector<float>& b);

}  // namespace engine_test
