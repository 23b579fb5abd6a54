// The render loop: a whole file through a plug-in in blocks, with the file read
// ahead and written behind on threads of their own, so that the plug-in's thread
// only processes.
#pragma once

#include <cstdint>
#include <future>
#include <vector>

#include "host/audio_file.h"
#include "host/parameter_assignment.h"
#include "host/plugin_instance.h"

constexpr int64_t kDefaultRenderBlockFrames = 512;

struct RenderSettings {
    std::vector<ParameterAssignment> parameters;  // stored before the first block
    std::vector<ParameterAssignment> changes;     // stored before their frame, in frame order
    int64_t blockFrames = kDefaultRenderBlockFrames;
    bool accumulate = false;
};

struct RenderFigures {
    int64_t frames = 0;
    std::vector<float> peaks;      // per output file channel, of the finite samples
    int64_t nonFiniteSamples = 0;  // NaN and infinities among the output file's samples
    bool nonFiniteKept = false;    // written as they are (float files) rather than as 0
    double pluginSeconds = 0;
};

class BlockRenderer {
public:
    BlockRenderer(const PluginInstance& plugin, AudioReader& reader, AudioWriter& writer, int outputChannels,
                  const RenderSettings& settings);
    // Throws HostError when interrupted or when the output cannot be written; either
    // way it returns only once the reading and writing threads have ended.
    RenderFigures run();

private:
    // One chunk of the file, interleaved as in the files and split into the
    // plug-in's pins.
    struct Chunk {
        std::vector<float> fileInput, fileOutput;
        std::vector<std::vector<float>> inputs, outputs;
    };
    // What one plug-in output has produced so far.
    struct OutputMeasure {
        float peak = 0.0f;
        int64_t nonFinite = 0;
    };

    std::future<int64_t> readChunk(Chunk& chunk, int64_t frames);
    int64_t awaitRead(std::future<int64_t>& reading);
    std::future<void> writeChunk(Chunk& chunk, int64_t frames);
    void splitInput(Chunk& chunk, int64_t frames) const;
    void mergeOutput(Chunk& chunk, int64_t frames);
    void renderChunk(Chunk& chunk, int64_t chunkStart, int64_t frames);
    void processBlock(Chunk& chunk, int64_t offset, int32_t frames);
    RenderFigures figures(int64_t frames) const;

    const PluginInstance& plugin_;
    AudioReader& reader_;
    AudioWriter& writer_;
    const RenderSettings& settings_;
    const int fileInputChannels_;
    const int fileOutputChannels_;
    const int pluginInputs_;
    const int64_t chunkFrames_;
    const bool keepsNonFinite_;
    Chunk chunks_[2];
    std::vector<float*> inputPointers_, outputPointers_;
    std::vector<OutputMeasure> measures_;  // touched only by the writing thread until run ends
    size_t nextChange_ = 0;
    double pluginSeconds_ = 0;
};
