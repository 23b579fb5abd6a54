// The effect apart from any plug-in format: the five parameters and the programs that
// keep them, the hand-over of stored values to the audio thread, and the audio path
// through the warp engine. Each plug-in format has a thin adapter that translates its
// host's requests into these operations.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/effect_program.h"
#include "core/parameter_table.h"
#include "engine/warp_engine.h"

class CEffectCore {
public:
    // The engine's first set-up runs with every value 0; then program 0 is selected and
    // the defaults are stored. Throws std::bad_alloc when the engine's block cannot be
    // allocated.
    CEffectCore();
    ~CEffectCore();
    CEffectCore(const CEffectCore&) = delete;
    CEffectCore& operator=(const CEffectCore&) = delete;

    static bool isParameter(int32_t index) { return index >= 0 && index < kNumParams; }
    static bool isProgram(int32_t number) { return number >= 0 && number < kNumPrograms; }

    // Any thread. The value goes into the live values and into the program current at
    // the moment of the store, unclamped; the next block sets the engine up, whatever
    // the index.
    void storeParameter(int32_t index, float value);
    // The live value; 0 for any other index.
    float parameter(int32_t index) const;
    // The live value as text, cut to capacity with its terminator; false, and nothing
    // written, for an index outside or a parameter that shows no text.
    bool displayText(int32_t index, char* text, size_t capacity) const;

    int32_t currentProgram() const { return current.load(std::memory_order_relaxed); }
    // Makes the program current and its values the live ones. Only the live values are
    // written: whatever another thread switches to meanwhile, no program takes another's
    // values. False, and nothing changed, for a number outside.
    bool selectProgram(int32_t number);
    // The name of a program, cut to capacity; false for a number outside.
    bool programName(int32_t number, char* text, size_t capacity) const;
    // Longer names are cut to what a program holds.
    void renameCurrentProgram(const char* name);
    // The current program's name and values over another's; the live values and the
    // current number stay. False for a destination outside.
    bool copyCurrentProgram(int32_t destination);

    // The engine does not use the rate. The set-up it runs shows the engine the values
    // it already has; a pending store is left for the next block, so a change undone
    // before then is never heard.
    void sampleRateChanged();

    // The audio thread. The inputs may be the outputs' own memory; any frame count.
    void process(const float* inL, const float* inR, float* outL, float* outR, int32_t frames);
    void processReplacing(const float* inL, const float* inR, float* outL, float* outR,
                          int32_t frames);

private:
    struct EngineBlockRelease {
        void operator()(WarpEngine* block) const;
    };

    void allocateEngine();
    // The set-up over a copy of the live values; the engine clamps the copy.
    void setUpEngine();
    // At the start of a block: one set-up for however many stores came before it.
    void setUpEngineIfChanged();

    // The hand-over to the audio thread: writers store a value, then raise the flag
    // with release; the audio thread takes the flag with acquire, then reads the values.
    std::atomic<bool> paramsChanged{false};
    CEffectProgram programs[kNumPrograms];
    std::atomic<float> liveValues[kNumParams] = {};
    // Atomic: automation reads it on its own thread while the user's thread switches.
    std::atomic<int32_t> current{0};
    std::unique_ptr<WarpEngine, EngineBlockRelease> engineState;
};
