#include "host/render_command.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "host/audio_file.h"
#include "host/command_line.h"
#include "host/host_error.h"
#include "host/parameter_assignment.h"
#include "host/plugin_instance.h"
#include "host/progress_bar.h"
#include "host/stop_request.h"
#include "host/temporary_output.h"
#include "host/text_format.h"

namespace {

constexpr long long kDefaultBlockFrames = 512;
constexpr long long kMaxBlockFrames = 1 << 20;

struct RenderSettings {
    std::vector<ParameterAssignment> parameters;  // stored before the first block
    std::vector<ParameterAssignment> changes;     // stored before their frame, in frame order
    int64_t blockFrames = kDefaultBlockFrames;
    bool accumulate = false;
};

struct RenderFigures {
    int64_t frames = 0;
    std::vector<float> peaks;  // per output file channel
    double pluginSeconds = 0;
};

// The file's channels go to the plug-in's inputs one to one; a mono file feeds
// every input, and inputs beyond the file's channels hear silence.
int inputSourceChannel(int input, int fileChannels) {
    if (fileChannels == 1) return 0;
    return input < fileChannels ? input : -1;
}

// The output file's channels come from the plug-in's outputs one to one; when the
// file has more channels than the plug-in has outputs, the last output repeats.
int outputSourceChannel(int fileChannel, int pluginOutputs) { return std::min(fileChannel, pluginOutputs - 1); }

class BlockRenderer {
public:
    BlockRenderer(const PluginInstance& plugin, AudioReader& reader, AudioWriter& writer, int outputChannels,
                  const RenderSettings& settings)
        : plugin_(plugin), reader_(reader), writer_(writer), settings_(settings),
          fileInputChannels_(reader.info().channels), fileOutputChannels_(outputChannels) {
        const AEffect& effect = plugin.effect();
        const size_t block = static_cast<size_t>(settings.blockFrames);
        fileInput_.resize(block * static_cast<size_t>(fileInputChannels_));
        fileOutput_.resize(block * static_cast<size_t>(fileOutputChannels_));
        inputs_.assign(static_cast<size_t>(std::max(effect.numInputs, 0)), std::vector<float>(block));
        outputs_.assign(static_cast<size_t>(effect.numOutputs), std::vector<float>(block));
        for (auto& channel : inputs_) inputPointers_.push_back(channel.data());
        for (auto& channel : outputs_) outputPointers_.push_back(channel.data());
        figures_.peaks.assign(static_cast<size_t>(fileOutputChannels_), 0.0f);
    }

    RenderFigures run() {
        const int64_t total = reader_.info().frames;
        const int64_t block = settings_.blockFrames;
        ProgressBar progress(total);
        size_t nextChange = 0;
        int64_t position = 0;
        while (position < total) {
            if (stopRequested()) throw HostError("interrupted; no output written");
            const auto& changes = settings_.changes;
            while (nextChange < changes.size() && changes[nextChange].frame == position) {
                plugin_.setParameter(changes[nextChange].index, changes[nextChange].value);
                ++nextChange;
            }
            // Blocks keep their regular grid; a change inside a block cuts it in two.
            int64_t end = std::min(total, (position / block + 1) * block);
            if (nextChange < changes.size()) end = std::min(end, changes[nextChange].frame);
            const int64_t frames = reader_.read(fileInput_.data(), end - position);
            if (frames <= 0) break;
            processBlock(static_cast<int32_t>(frames));
            writer_.write(fileOutput_.data(), frames);
            position += frames;
            progress.update(position);
        }
        figures_.frames = position;
        return figures_;
    }

private:
    void processBlock(int32_t frames) {
        for (size_t input = 0; input < inputs_.size(); ++input) {
            const int source = inputSourceChannel(static_cast<int>(input), fileInputChannels_);
            float* channel = inputs_[input].data();
            for (int32_t i = 0; i < frames; ++i)
                channel[i] = source < 0 ? 0.0f : fileInput_[static_cast<size_t>(i * fileInputChannels_ + source)];
        }
        AEffect* effect = &plugin_.effect();
        const bool replacing =
            !settings_.accumulate && (effect->flags & effFlagsCanReplacing) && effect->processReplacing;
        if (!replacing) {
            for (auto& channel : outputs_) std::fill(channel.begin(), channel.begin() + frames, 0.0f);
        }
        const auto started = std::chrono::steady_clock::now();
        plugin_.host().inProcessCall = true;
        if (replacing) {
            effect->processReplacing(effect, inputPointers_.data(), outputPointers_.data(), frames);
        } else {
            effect->process(effect, inputPointers_.data(), outputPointers_.data(), frames);
        }
        plugin_.host().inProcessCall = false;
        figures_.pluginSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        const int pluginOutputs = static_cast<int>(outputs_.size());
        for (int c = 0; c < fileOutputChannels_; ++c) {
            const float* channel = outputs_[static_cast<size_t>(outputSourceChannel(c, pluginOutputs))].data();
            float& peak = figures_.peaks[static_cast<size_t>(c)];
            for (int32_t i = 0; i < frames; ++i) {
                fileOutput_[static_cast<size_t>(i * fileOutputChannels_ + c)] = channel[i];
                peak = std::max(peak, std::fabs(channel[i]));
            }
        }
    }

    const PluginInstance& plugin_;
    AudioReader& reader_;
    AudioWriter& writer_;
    const RenderSettings& settings_;
    const int fileInputChannels_;
    const int fileOutputChannels_;
    std::vector<float> fileInput_, fileOutput_;
    std::vector<std::vector<float>> inputs_, outputs_;
    std::vector<float*> inputPointers_, outputPointers_;
    RenderFigures figures_;
};

std::string decibels(float peak) {
    if (peak <= 0.0f) return "-inf";
    return formatted("%.2f", 20.0 * std::log10(static_cast<double>(peak)));
}

void printFigures(const std::string& outputPath, const RenderFigures& figures, int sampleRate) {
    const double seconds = sampleRate > 0 ? static_cast<double>(figures.frames) / sampleRate : 0.0;
    std::printf("output:           %s\n", outputPath.c_str());
    std::printf("frames:           %lld\n", static_cast<long long>(figures.frames));
    std::printf("seconds:          %.3f\n", seconds);
    std::printf("sample rate:      %d\n", sampleRate);
    std::string peaks;
    for (const float peak : figures.peaks) peaks += " " + decibels(peak);
    std::printf("peak dBFS:       %s\n", peaks.c_str());
    if (figures.pluginSeconds > 0)
        std::printf("real-time factor: %.1f\n", seconds / figures.pluginSeconds);
    else
        std::printf("real-time factor: n/a\n");
}

}  // namespace

int runRenderCommand(const std::vector<std::string>& args) {
    const CommandLine commandLine(args, {"param", "set", "program", "block", "format", "rate"}, {"accumulate"});
    const auto& positional = commandLine.positional();
    if (positional.size() != 3) throw UsageError("render needs three arguments: PLUGIN IN OUT");
    const std::string& pluginPath = positional[0];
    const std::string& inputPath = positional[1];
    const std::string& outputPath = positional[2];

    AudioFileOptions fileOptions;
    fileOptions.format = commandLine.value("format").value_or("");
    if (commandLine.has("rate")) fileOptions.rawRate = static_cast<double>(commandLine.integer("rate", 0, 1, 1000000));
    RenderSettings settings;
    settings.blockFrames = commandLine.integer("block", kDefaultBlockFrames, 1, kMaxBlockFrames);
    settings.accumulate = commandLine.has("accumulate");

    const std::unique_ptr<AudioReader> reader = openAudioReader(inputPath, fileOptions);
    const AudioStreamInfo& input = reader->info();
    if (input.channels < 1) throw HostError("'" + inputPath + "' has no channels");

    HostState host;
    PluginInstance plugin(pluginPath, host);
    const AEffect& effect = plugin.effect();
    if (effect.numOutputs < 1) throw HostError("'" + pluginPath + "' has no outputs to render");
    if (settings.accumulate && effect.process == nullptr)
        throw HostError("'" + pluginPath + "' has no accumulating process entry for --accumulate");
    if (!settings.accumulate && effect.process == nullptr &&
        !((effect.flags & effFlagsCanReplacing) && effect.processReplacing))
        throw HostError("'" + pluginPath + "' has no process entry");
    if (effect.numInputs >= 0 && input.channels > std::max(effect.numInputs, 1))
        std::fprintf(stderr, "plughost: warning: the plug-in has %d inputs; channels beyond them are not used\n",
                     effect.numInputs);

    std::optional<int32_t> program;
    if (commandLine.has("program")) {
        if (effect.numPrograms < 1) throw HostError("'" + pluginPath + "' has no programs to select");
        program = static_cast<int32_t>(commandLine.integer("program", 0, 0, effect.numPrograms - 1));
    }
    for (const std::string& text : commandLine.values("param"))
        settings.parameters.push_back(parseParameterAssignment(plugin, text));
    for (const std::string& text : commandLine.values("set"))
        settings.changes.push_back(parseTimedAssignment(plugin, text, input.frames));
    std::stable_sort(settings.changes.begin(), settings.changes.end(),
                     [](const ParameterAssignment& a, const ParameterAssignment& b) { return a.frame < b.frame; });

    const int outputChannels = outputFileChannels(effect.numOutputs);
    TemporaryOutput output(outputPath);
    const std::unique_ptr<AudioWriter> writer =
        openAudioWriter(output.file(), outputPath, input, outputChannels, fileOptions);

    plugin.setSampleRateAndBlockSize(static_cast<float>(input.sampleRate), static_cast<int32_t>(settings.blockFrames));
    if (program) plugin.dispatch(effSetProgram, 0, *program);
    for (const ParameterAssignment& assignment : settings.parameters)
        plugin.setParameter(assignment.index, assignment.value);

    RenderFigures figures;
    {
        const ResumedPlugin resumed(plugin);
        BlockRenderer renderer(plugin, *reader, *writer, outputChannels, settings);
        figures = renderer.run();
    }
    writer->finish();
    output.commit();
    printFigures(outputPath, figures, input.sampleRate);
    return 0;
}
