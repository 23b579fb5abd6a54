// Rendering a whole signal through a hosted effect in blocks of chosen sizes.
#pragma once

#include <algorithm>
#include <functional>

#include "tests/plugin/fake_host.h"
#include "tests/plugin/test_signal.h"

enum class EntryPoint { Replacing, Accumulating };

// The size of block number n; called until the signal is used up.
using BlockSizes = std::function<int32_t(size_t blockNumber)>;

inline BlockSizes fixedBlocks(int32_t size)
{
    return [size](size_t) { return size; };
}

// Before each block, the hook may change parameters (at the frame the block starts).
using BeforeBlock = std::function<void(size_t startFrame)>;

// Renders from separate input copies into outputs that start at fill (which the
// accumulating entry point adds to).
inline StereoBuffer render(const HostedEffect& effect, const StereoBuffer& input,
                           EntryPoint entry, const BlockSizes& sizes,
                           const BeforeBlock& beforeBlock = {}, float fill = 0.0f)
{
    StereoBuffer in = input;
    StereoBuffer out(input.frames(), fill);
    size_t start = 0;
    for (size_t block = 0; start < input.frames(); ++block) {
        const size_t frames = std::min<size_t>(static_cast<size_t>(sizes(block)),
                                               input.frames() - start);
        if (beforeBlock) {
            beforeBlock(start);
        }
        float* inL = in.left.data() + start;
        float* inR = in.right.data() + start;
        float* outL = out.left.data() + start;
        float* outR = out.right.data() + start;
        if (entry == EntryPoint::Replacing) {
            effect.processReplacing(inL, inR, outL, outR, static_cast<int32_t>(frames));
        } else {
            effect.process(inL, inR, outL, outR, static_cast<int32_t>(frames));
        }
        start += frames;
    }
    return out;
}
