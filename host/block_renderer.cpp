#include "host/block_renderer.h"

#include <algorithm>
#include <chrono>
#include <span>

#include "host/host_error.h"
#include "host/progress_bar.h"
#include "host/sample_loops.h"
#include "host/stop_request.h"

namespace {

// Files are read and written in chunks of about this many samples whatever the block
// size, so that small blocks cost no more system calls than large ones. Larger chunks
// save a few calls but cost more: their buffers (the file's samples and the plug-in's,
// in and out, for two chunks) leave the processor's caches and take longer to touch
// for the first time.
constexpr int64_t kChunkSamples = int64_t{1} << 16;

// Whole blocks, so that chunks never cut the blocks' grid, and no more than the file
// holds: a file that fits in one chunk is one chunk, whatever its last block.
int64_t chunkFramesFor(int64_t blockFrames, int channels, int64_t fileFrames) {
    const int64_t wholeBlocks = std::max<int64_t>(1, kChunkSamples / channels / blockFrames) * blockFrames;
    return std::clamp<int64_t>(fileFrames, 1, wholeBlocks);
}

// The file's channels go to the plug-in's inputs one to one; a mono file feeds
// every input, and inputs beyond the file's channels hear silence.
int inputSourceChannel(int input, int fileChannels) {
    if (fileChannels == 1) return 0;
    return input < fileChannels ? input : -1;
}

// The output file's channels come from the plug-in's outputs one to one; when the
// file has more channels than the plug-in has outputs, the last output repeats.
int outputSourceChannel(int fileChannel, int pluginOutputs) { return std::min(fileChannel, pluginOutputs - 1); }

}  // namespace

BlockRenderer::BlockRenderer(const PluginInstance& plugin, AudioReader& reader, AudioWriter& writer,
                             int outputChannels, const RenderSettings& settings)
    : plugin_(plugin), reader_(reader), writer_(writer), settings_(settings),
      fileInputChannels_(reader.info().channels), fileOutputChannels_(outputChannels),
      pluginInputs_(std::max(plugin.effect().numInputs, 0)),
      chunkFrames_(chunkFramesFor(settings.blockFrames, std::max(fileInputChannels_, fileOutputChannels_),
                                  reader.info().frames)),
      keepsNonFinite_(writer.keepsNonFinite()) {
    const AEffect& effect = plugin.effect();
    const size_t frames = static_cast<size_t>(chunkFrames_);
    // A plug-in without inputs or outputs still gets an array of pins to look at:
    // one silent pin, never a null array.
    const auto inputPins = static_cast<size_t>(std::max(pluginInputs_, 1));
    const auto outputPins = static_cast<size_t>(std::max(effect.numOutputs, 1));
    // The second chunk is read into while the first renders: a file of one chunk
    // never needs it.
    const int chunksUsed = reader.info().frames > chunkFrames_ ? 2 : 1;
    for (Chunk& chunk : std::span(chunks_, static_cast<size_t>(chunksUsed))) {
        chunk.fileInput.resize(frames * static_cast<size_t>(fileInputChannels_));
        chunk.fileOutput.resize(frames * static_cast<size_t>(fileOutputChannels_));
        chunk.inputs.assign(inputPins, std::vector<float>(frames));
        chunk.outputs.assign(outputPins, std::vector<float>(frames));
    }
    inputPointers_.resize(chunks_[0].inputs.size());
    outputPointers_.resize(chunks_[0].outputs.size());
    // Only the outputs that reach the file are measured.
    measures_.resize(static_cast<size_t>(std::min(effect.numOutputs, fileOutputChannels_)));
}

// While this thread processes one chunk, the next is read into the other and the
// last one written from it: the chunks' inputs and outputs are never touched by two
// threads at once.
RenderFigures BlockRenderer::run() {
    const int64_t total = reader_.info().frames;
    ProgressBar progress(total);
    std::future<int64_t> reading;
    std::future<void> writing;
    // However the run ends, a read still under way is ended first, so that a pipe
    // gone quiet never holds the end of the run.
    struct ReadingEnd {
        AudioReader& reader;
        std::future<int64_t>& reading;
        ~ReadingEnd() {
            if (!reading.valid()) return;
            reader.abandon();
            reading.wait();
        }
    } readingEnd{reader_, reading};
    int64_t wanted = std::min(chunkFrames_, total);
    if (wanted > 0) reading = readChunk(chunks_[0], wanted);
    int64_t position = 0;
    for (int current = 0; wanted > 0; current ^= 1) {
        const int64_t got = awaitRead(reading);
        if (got <= 0) break;
        const int64_t next = got < wanted ? 0 : std::min(chunkFrames_, total - position - got);
        if (next > 0) reading = readChunk(chunks_[current ^ 1], next);
        renderChunk(chunks_[current], position, got);
        if (writing.valid()) writing.get();
        writing = writeChunk(chunks_[current], got);
        position += got;
        progress.update(position);
        wanted = next;
    }
    if (writing.valid()) writing.get();
    if (stopRequested()) throw HostError("interrupted; no output written");
    return figures(position);
}

// A stop request ends a read that waits on a quiet pipe; the read then returns what
// it has.
int64_t BlockRenderer::awaitRead(std::future<int64_t>& reading) {
    while (reading.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (stopRequested()) reader_.abandon();
    }
    return reading.get();
}

std::future<int64_t> BlockRenderer::readChunk(Chunk& chunk, int64_t frames) {
    return std::async(std::launch::async, [this, &chunk, frames] {
        const int64_t got = reader_.read(chunk.fileInput.data(), frames);
        splitInput(chunk, got);
        return got;
    });
}

std::future<void> BlockRenderer::writeChunk(Chunk& chunk, int64_t frames) {
    return std::async(std::launch::async, [this, &chunk, frames] {
        mergeOutput(chunk, frames);
        writer_.write(chunk.fileOutput.data(), frames);
    });
}

void BlockRenderer::splitInput(Chunk& chunk, int64_t frames) const {
    int input = 0;
    if (fileInputChannels_ == 2 && pluginInputs_ >= 2) {
        splitStereo(chunk.fileInput.data(), chunk.inputs[0].data(), chunk.inputs[1].data(), frames);
        input = 2;
    }
    for (; input < pluginInputs_; ++input) {
        const int source = inputSourceChannel(input, fileInputChannels_);
        float* channel = chunk.inputs[static_cast<size_t>(input)].data();
        if (source < 0)
            std::fill(channel, channel + frames, 0.0f);
        else
            copyChannelOut(chunk.fileInput.data(), fileInputChannels_, source, channel, frames);
    }
}

// Measures what reaches the file and, where the file would turn NaN and infinity into
// some integer that passes for a sample, writes 0 for them.
void BlockRenderer::mergeOutput(Chunk& chunk, int64_t frames) {
    for (size_t output = 0; output < measures_.size(); ++output) {
        float* channel = chunk.outputs[output].data();
        const int64_t nonFinite = measureSamples(channel, frames, measures_[output].peak);
        measures_[output].nonFinite += nonFinite;
        if (nonFinite > 0 && !keepsNonFinite_) zeroNonFinite(channel, frames);
    }
    int c = 0;
    if (fileOutputChannels_ == 2 && chunk.outputs.size() >= 2) {
        mergeStereo(chunk.outputs[0].data(), chunk.outputs[1].data(), chunk.fileOutput.data(), frames);
        c = 2;
    }
    const int pluginOutputs = static_cast<int>(chunk.outputs.size());
    for (; c < fileOutputChannels_; ++c) {
        const float* channel = chunk.outputs[static_cast<size_t>(outputSourceChannel(c, pluginOutputs))].data();
        copyChannelIn(channel, chunk.fileOutput.data(), fileOutputChannels_, c, frames);
    }
}

// The chunk's blocks keep their regular grid from the file's start; a change inside
// a block cuts it in two.
void BlockRenderer::renderChunk(Chunk& chunk, int64_t chunkStart, int64_t frames) {
    const int64_t block = settings_.blockFrames;
    const auto& changes = settings_.changes;
    const int64_t chunkEnd = chunkStart + frames;
    for (int64_t position = chunkStart; position < chunkEnd;) {
        if (stopRequested()) throw HostError("interrupted; no output written");
        while (nextChange_ < changes.size() && changes[nextChange_].frame == position) {
            plugin_.setParameter(changes[nextChange_].index, changes[nextChange_].value);
            ++nextChange_;
        }
        int64_t end = std::min(chunkEnd, (position / block + 1) * block);
        if (nextChange_ < changes.size()) end = std::min(end, changes[nextChange_].frame);
        processBlock(chunk, position - chunkStart, static_cast<int32_t>(end - position));
        position = end;
    }
}

void BlockRenderer::processBlock(Chunk& chunk, int64_t offset, int32_t frames) {
    for (size_t input = 0; input < inputPointers_.size(); ++input)
        inputPointers_[input] = chunk.inputs[input].data() + offset;
    for (size_t output = 0; output < outputPointers_.size(); ++output)
        outputPointers_[output] = chunk.outputs[output].data() + offset;
    AEffect* effect = &plugin_.effect();
    const bool replacing = !settings_.accumulate && (effect->flags & effFlagsCanReplacing) && effect->processReplacing;
    if (!replacing) {
        for (float* channel : outputPointers_) std::fill(channel, channel + frames, 0.0f);
    }
    const auto started = std::chrono::steady_clock::now();
    plugin_.host().inProcessCall = true;
    if (replacing)
        effect->processReplacing(effect, inputPointers_.data(), outputPointers_.data(), frames);
    else
        effect->process(effect, inputPointers_.data(), outputPointers_.data(), frames);
    plugin_.host().inProcessCall = false;
    pluginSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

RenderFigures BlockRenderer::figures(int64_t frames) const {
    RenderFigures result;
    result.frames = frames;
    result.pluginSeconds = pluginSeconds_;
    result.nonFiniteKept = keepsNonFinite_;
    const int pluginOutputs = static_cast<int>(chunks_[0].outputs.size());
    for (int c = 0; c < fileOutputChannels_; ++c) {
        const OutputMeasure& source = measures_[static_cast<size_t>(outputSourceChannel(c, pluginOutputs))];
        result.peaks.push_back(source.peak);
        result.nonFiniteSamples += source.nonFinite;
    }
    return result;
}
