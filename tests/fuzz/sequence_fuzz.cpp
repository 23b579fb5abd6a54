// Two instances of the effect receive the same host calls in a random order:
// parameters, programs, suspend and resume, block sizes and sample rates, and blocks
// of silence, noise or raw bits. The first processes each block as the host gives
// it, from separate buffers; the second gets the same block cut at random points and
// processes it in place. Since the engine's result must not depend on how the
// stream is cut or where it is written, their outputs must stay bit-identical; and
// the first's inputs must come back untouched and its replaced output finite.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "plugin/effect.h"
#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using fuzz::FuzzInput;

constexpr int kMaxSteps = 192;
// Keeps one run fast enough for many runs a second.
constexpr int64_t kMaxFramesPerRun = 1 << 16;
constexpr int kMaxCuts = 8;

// The audio path needs no editor, and decoding the real one's bitmaps for each run
// would cost most of it.
AEffEditor* createBareEditor(AudioEffectX* effect) { return new AEffEditor(effect); }

bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

bool sameBits(const float* a, const float* b, int32_t frames)
{
    return std::equal(a, a + frames, b, [](float x, float y) { return sameBits(x, y); });
}

class TwinSession {
public:
    TwinSession(FuzzInput& in, AEffect* whole, AEffect* cut) : in(in), twins{whole, cut} {}

    void run()
    {
        for (int step = 0; step < kMaxSteps && !in.empty() && framesSoFar < kMaxFramesPerRun;
             ++step) {
            act();
        }
    }

private:
    void act()
    {
        switch (in.below(12)) {
        case 0:
        case 1: {
            const int32_t index = anyIndex();
            const float value = in.anyFloat();
            for (AEffect* effect : twins) effect->setParameter(effect, index, value);
            break;
        }
        case 2: {
            const int32_t program = in.flag() ? int32_t(in.below(66)) - 1 : in.anyInt();
            both(effSetProgram, 0, program);
            break;
        }
        case 3:
            both(effMainsChanged, 0, in.flag() ? 1 : 0);
            break;
        case 4:
            both(effSetSampleRate, 0, 0, in.flag() ? 44100.0f : in.anyFloat());
            break;
        case 5:
            both(effSetBlockSize, 0, in.anyInt());
            break;
        case 6:
            copyProgramThenReadBack();
            break;
        default:
            process();
            break;
        }
    }

    int32_t anyIndex() { return in.flag() ? int32_t(in.below(7)) - 1 : in.anyInt(); }

    void both(int32_t opcode, int32_t index, intptr_t value, float opt = 0.0f)
    {
        for (AEffect* effect : twins) effect->dispatcher(effect, opcode, index, value, nullptr, opt);
    }

    // What the host reads back must be the same in both, whatever came before.
    void copyProgramThenReadBack()
    {
        const int32_t destination = int32_t(in.below(64));
        both(effCopyProgram, destination, 0);
        for (int32_t i = 0; i < 5; ++i) {
            if (!sameBits(twins[0]->getParameter(twins[0], i), twins[1]->getParameter(twins[1], i)))
                __builtin_trap();
        }
    }

    int32_t blockSize()
    {
        static constexpr int32_t kSizes[] = {0,   1,   2,   3,   7,   64,  511,  512,
                                             513, 1023, 1024, 1025, 2048, 4096, 8192};
        const int32_t frames = in.flag() ? kSizes[in.below(std::size(kSizes))]
                                         : int32_t(in.below(4097));
        return int32_t(std::min<int64_t>(frames, kMaxFramesPerRun - framesSoFar));
    }

    void fill(float* samples, int32_t frames)
    {
        fuzz::SampleNoise noise(in.word());
        const float level = in.anyFloat();
        switch (in.below(8)) {
        case 0:
        case 1:
            std::fill(samples, samples + frames, 0.0f);
            break;
        case 2:
        case 3:
        case 4:
            for (int32_t i = 0; i < frames; ++i) samples[i] = noise.unit();
            break;
        case 5:
            for (int32_t i = 0; i < frames; ++i) samples[i] = level * noise.unit();
            break;
        case 6: {
            const uint32_t spacing = 1 + in.below(600);
            for (int32_t i = 0; i < frames; ++i) samples[i] = i % spacing == 0 ? level : 0.0f;
            break;
        }
        default:
            for (int32_t i = 0; i < frames; ++i) samples[i] = FuzzInput::bitsToFloat(noise.next());
            break;
        }
    }

    // Cut points inside the block, ascending, ending at the block's end.
    std::vector<int32_t> cutPoints(int32_t frames)
    {
        std::vector<int32_t> ends;
        const int cuts = int(in.below(kMaxCuts + 1));
        for (int i = 0; i < cuts && frames > 0; ++i) ends.push_back(int32_t(in.below(uint32_t(frames) + 1)));
        ends.push_back(frames);
        std::sort(ends.begin(), ends.end());
        return ends;
    }

    void process()
    {
        const int32_t frames = blockSize();
        framesSoFar += frames;
        const bool replacing = in.flag();
        const size_t count = size_t(frames);

        // Exactly the block's size, so that a sample beyond it is an overrun.
        std::unique_ptr<float[]> input[2], output[2], inPlace[2];
        for (int c = 0; c < 2; ++c) {
            input[c].reset(new float[count]);
            output[c].reset(new float[count]);
            inPlace[c].reset(new float[count]);
            fill(input[c].get(), frames);
            // Accumulating in place adds onto the input itself; the whole block adds
            // onto a copy of it, so both must end with input plus effect.
            std::copy_n(input[c].get(), count, output[c].get());
            std::copy_n(input[c].get(), count, inPlace[c].get());
        }
        const std::vector<float> heldInput[2] = {{input[0].get(), input[0].get() + count},
                                                 {input[1].get(), input[1].get() + count}};

        float* inputs[2] = {input[0].get(), input[1].get()};
        float* outputs[2] = {output[0].get(), output[1].get()};
        run(twins[0], replacing, inputs, outputs, frames);

        int32_t start = 0;
        for (const int32_t end : cutPoints(frames)) {
            float* slice[2] = {inPlace[0].get() + start, inPlace[1].get() + start};
            run(twins[1], replacing, slice, slice, end - start);
            start = end;
        }

        for (int c = 0; c < 2; ++c) {
            if (!sameBits(input[c].get(), heldInput[c].data(), frames)) __builtin_trap();
            if (!sameBits(output[c].get(), inPlace[c].get(), frames)) __builtin_trap();
            if (replacing && !std::all_of(output[c].get(), output[c].get() + count,
                                          [](float sample) { return std::isfinite(sample); }))
                __builtin_trap();
        }
    }

    static void run(AEffect* effect, bool replacing, float** inputs, float** outputs, int32_t frames)
    {
        if (replacing)
            effect->processReplacing(effect, inputs, outputs, frames);
        else
            effect->process(effect, inputs, outputs, frames);
    }

    FuzzInput& in;
    AEffect* twins[2];
    int64_t framesSoFar = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput in(data, size);
    fuzz::setHostVersion(2400);
    AEffect* whole = createEffectInstance(fuzz::hostCallback, createBareEditor);
    AEffect* cut = createEffectInstance(fuzz::hostCallback, createBareEditor);
    if (whole != nullptr && cut != nullptr) TwinSession(in, whole, cut).run();
    for (AEffect* effect : {whole, cut}) {
        if (effect != nullptr) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }
    return 0;
}
