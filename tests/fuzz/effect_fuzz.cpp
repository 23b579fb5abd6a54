// The effect as a host drives it through its record: random sequences of every
// request, in and beyond the interface's range, with any index, value and float,
// text buffers of the sizes hosts give, both audio entry points at any block size
// with any samples, and the editor opened, idled, clicked and closed on the
// headless system. A run ends the way a host ends: close, and the effect is gone.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "editor/create_effect_editor.h"
#include "platform/vst2/vst_strings.h"
#include "plugin/effect.h"
#include "tests/fuzz/fuzz_host.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using fuzz::FuzzInput;

constexpr int kMaxSteps = 256;
// Keeps one run fast enough for many runs a second.
constexpr int64_t kMaxFramesPerRun = 1 << 16;
// Past the last request the interface defines.
constexpr uint32_t kOpcodeSpan = 80;
// The largest record any request takes (speaker arrangements) fits well inside this.
constexpr size_t kScratchBytes = 2048;

// Where the plug-in writes a text, the buffer a careful host gives: what the
// interface announces, and the terminator.
size_t outputTextCapacity(int32_t opcode) {
    switch (opcode) {
    case effGetProgramName:
    case effGetProgramNameIndexed:
        return vst2::kProgramNameCapacity;
    case effGetParamLabel:
    case effGetParamDisplay:
    case effGetParamName:
        return vst2::kParamTextCapacity;
    case effGetEffectName:
        return kVstMaxEffectNameLen;
    case effGetVendorString:
        return kVstMaxVendorStrLen;
    case effGetProductString:
        return kVstMaxProductStrLen;
    default:
        return 0;
    }
}

bool takesInputText(int32_t opcode) {
    return opcode == effSetProgramName || opcode == effCanDo || opcode == effString2Parameter;
}

class EffectSession {
public:
    EffectSession(FuzzInput& in, AEffect* effect, fuzz::HeadlessDesk& desk)
        : in(in), effect(effect), desk(desk) {}

    void run() {
        for (int step = 0; step < kMaxSteps && !in.empty(); ++step) {
            if (!act()) break;
        }
        // Hosts close the editor before the effect, but not all of them.
        if (editorOpen && in.below(4) != 0) call(effEditClose);
        call(effClose);
    }

private:
    // False when the host has decided to close the effect.
    bool act() {
        switch (in.below(16)) {
        case 0:
        case 1:
        case 2:
            return request(int32_t(in.below(4) == 0 ? uint32_t(in.anyInt()) : in.below(kOpcodeSpan)));
        case 3:
        case 4:
            effect->setParameter(effect, anyIndex(), in.anyFloat());
            return true;
        case 5:
            static_cast<void>(effect->getParameter(effect, anyIndex()));
            return true;
        case 6:
        case 7:
        case 8:
            process();
            return true;
        case 9:
            return request(effEditOpen);
        case 10:
        case 11:
            return request(effEditIdle);
        case 12:
            return request(effEditClose);
        default:
            desk.act();
            return true;
        }
    }

    int32_t anyIndex() { return in.flag() ? int32_t(in.below(8)) - 1 : in.anyInt(); }

    intptr_t call(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr,
                  float opt = 0.0f) {
        return effect->dispatcher(effect, opcode, index, value, ptr, opt);
    }

    bool request(int32_t opcode) {
        if (opcode == effClose) return false;
        const int32_t index = anyIndex();
        const intptr_t value = in.below(8) == 0 ? intptr_t(int64_t(in.word()) << 32 | in.word())
                                                : intptr_t(in.anyInt());
        const float opt = in.anyFloat();

        if (const size_t capacity = outputTextCapacity(opcode)) {
            outputText(opcode, index, value, opt, capacity);
        } else if (takesInputText(opcode)) {
            std::vector<char> text = hostText();
            call(opcode, index, value, text.data(), opt);
        } else {
            switch (opcode) {
            case effEditOpen:
                editorOpen = call(opcode, index, value, desk.chooseParent(), opt) != 0 || editorOpen;
                break;
            case effEditClose:
                call(opcode, index, value, nullptr, opt);
                editorOpen = false;
                break;
            case effEditGetRect: {
                ERect* rect = nullptr;
                if (call(opcode, index, value, &rect, opt) != 0 && rect != nullptr) {
                    volatile int16_t width = int16_t(rect->right - rect->left);
                    static_cast<void>(width);
                }
                break;
            }
            case effGetInputProperties:
            case effGetOutputProperties: {
                auto pin = std::make_unique<VstPinProperties>();
                std::memset(pin.get(), 'A', sizeof *pin);
                if (call(opcode, index, value, pin.get(), opt) != 0) {
                    mustBeTerminated(pin->label, sizeof pin->label);
                }
                break;
            }
            case effProcessEvents: {
                static uint8_t emptyEvent[64];
                VstEvents events{};
                events.numEvents = int32_t(in.below(3));
                events.events[0] = emptyEvent;
                events.events[1] = emptyEvent;
                call(opcode, index, value, &events, opt);
                break;
            }
            default: {
                // Whatever the request means, a host passes a record or nothing.
                std::vector<uint8_t> scratch(kScratchBytes, 0);
                call(opcode, index, value, in.flag() ? scratch.data() : nullptr, opt);
                break;
            }
            }
        }
        return true;
    }

    // A terminated text of any bytes, exactly as long as it is.
    std::vector<char> hostText() {
        std::vector<char> text(in.below(80));
        for (char& c : text) c = char(in.byte() | 1);
        text.push_back('\0');
        return text;
    }

    void outputText(int32_t opcode, int32_t index, intptr_t value, float opt, size_t capacity) {
        // Exactly the host's size, so that one byte more is an overrun; no terminator
        // until the plug-in writes one.
        std::unique_ptr<char[]> text(new char[capacity]);
        std::memset(text.get(), 'A', capacity);
        call(opcode, index, value, text.get(), opt);
        const bool written =
            std::any_of(text.get(), text.get() + capacity, [](char c) { return c != 'A'; });
        if (written) mustBeTerminated(text.get(), capacity);
    }

    // A text the plug-in wrote must end inside the host's buffer.
    static void mustBeTerminated(const char* text, size_t capacity) {
        if (std::memchr(text, '\0', capacity) == nullptr) __builtin_trap();
    }

    int32_t blockSize() {
        static constexpr int32_t kSizes[] = {0,   1,   2,   3,    4,    7,    8,    15,   16,  63,
                                             64,  127, 128, 255,  256,  511,  512,  1000, 1024,
                                             2048, 4096, 8192, 65536};
        const int32_t frames = in.flag() ? kSizes[in.below(std::size(kSizes))]
                                         : int32_t(in.below(4097));
        return int32_t(std::min<int64_t>(frames, kMaxFramesPerRun - framesSoFar));
    }

    void fill(float* samples, int32_t frames) {
        fuzz::SampleNoise noise(in.word());
        const float level = in.anyFloat();
        const uint32_t spacing = 1 + in.below(64);
        switch (in.below(6)) {
        case 0:
            std::fill(samples, samples + frames, 0.0f);
            break;
        case 1:
            for (int32_t i = 0; i < frames; ++i) samples[i] = noise.unit();
            break;
        case 2:
            for (int32_t i = 0; i < frames; ++i) samples[i] = level * noise.unit();
            break;
        case 3:
            std::fill(samples, samples + frames, level);
            break;
        case 4:
            for (int32_t i = 0; i < frames; ++i) samples[i] = i % spacing == 0 ? level : 0.0f;
            break;
        default:
            for (int32_t i = 0; i < frames; ++i) samples[i] = FuzzInput::bitsToFloat(noise.next());
            break;
        }
    }

    void process() {
        const int32_t frames = blockSize();
        framesSoFar += frames;
        const bool replacing = in.flag();
        const bool inPlace = in.below(4) == 0;
        // Exactly the block's size, so that a sample beyond it is an overrun.
        std::unique_ptr<float[]> buffers[4];
        for (auto& buffer : buffers) buffer.reset(new float[size_t(frames)]);
        for (auto& buffer : buffers) fill(buffer.get(), frames);
        float* inputs[2] = {buffers[0].get(), buffers[1].get()};
        float* outputs[2] = {buffers[2].get(), buffers[3].get()};
        if (!replacing) {
            // What a host adds onto: ordinary signal.
            fuzz::SampleNoise noise(in.word());
            for (float* output : outputs) {
                for (int32_t i = 0; i < frames; ++i) output[i] = noise.unit();
            }
        }
        const std::vector<float> heldInputs[2] = {{inputs[0], inputs[0] + frames},
                                                  {inputs[1], inputs[1] + frames}};
        float** destination = inPlace ? inputs : outputs;
        if (replacing) {
            effect->processReplacing(effect, inputs, destination, frames);
        } else {
            effect->process(effect, inputs, destination, frames);
        }
        // The host's inputs are its own: a dry path or another plug-in may read them.
        const auto sameBits = [](float a, float b) {
            return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b);
        };
        for (int c = 0; c < 2 && !inPlace; ++c) {
            if (!std::equal(inputs[c], inputs[c] + frames, heldInputs[c].begin(), sameBits))
                __builtin_trap();
        }
        // Whatever came in, what goes out is finite, except where the host's own
        // samples were added onto in place.
        for (int c = 0; c < 2 && (replacing || !inPlace); ++c) {
            if (!std::all_of(destination[c], destination[c] + frames,
                             [](float sample) { return std::isfinite(sample); }))
                __builtin_trap();
        }
    }

    FuzzInput& in;
    AEffect* effect;
    fuzz::HeadlessDesk& desk;
    bool editorOpen = false;
    int64_t framesSoFar = 0;
};

float anyFloat(FuzzInput& in) { return in.anyFloat(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    fuzz::HeadlessDesk desk(in, anyFloat);
    fuzz::setHostVersion(in.below(8) == 0 ? intptr_t(in.anyInt()) : 2400);
    AEffect* effect = createEffectInstance(fuzz::hostCallback, createEffectEditor);
    if (effect == nullptr) return 0;
    EffectSession(in, effect, desk).run();
    return 0;
}
