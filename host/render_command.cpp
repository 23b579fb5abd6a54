/*
 * Renders one audio file through one plug-in, from command line to printed figures. The input is
 * opened before the plug-in is loaded, and both come before the parameter options, which are
 * resolved against the plug-in's names and the input's length. The render goes to a temporary
 * output that takes the final name only at the commit near the end. Errors leave as exceptions, so
 * the order of the local objects decides what is closed first.
 */
#include "host/render_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include "host/audio_file.h"
#include "host/block_renderer.h"
#include "host/command_line.h"
#include "host/host_error.h"
#include "host/parameter_assignment.h"
#include "host/plugin_instance.h"
#include "host/temporary_output.h"
#include "host/text_format.h"

namespace {

// 1,048,576 frames, small enough for the later narrowing of the block size to 32 bits.
constexpr long long kMaxBlockFrames = 1 << 20;

// Full scale, 1.0, gives 0.00 and 0.5 gives -6.02. Silence is answered before the logarithm, which
// has no finite value at zero.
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
    // Each value brings its own leading space, which is why the label below is padded one column
    // less than the others.
    for (const float peak : figures.peaks) peaks += " " + decibels(peak);
    std::printf("peak dBFS:       %s\n", peaks.c_str());
    std::printf("non-finite:       %lld\n", static_cast<long long>(figures.nonFiniteSamples));
    // Seconds of audio per second spent in the plug-in: 10 s rendered in 0.5 s prints 20.0. A
    // measured time of zero has no ratio.
    if (figures.pluginSeconds > 0)
        std::printf("real-time factor: %.1f\n", seconds / figures.pluginSeconds);
    else
        std::printf("real-time factor: n/a\n");
}

// Refuses, before anything is loaded, what would fail late or lose the user's data:
// the output replaces its file only when complete, but never the input it is read
// from, under whatever name the two are given (the same device and inode, or file
// index on Windows).
void checkFilePaths(const std::string& inputPath, const std::string& outputPath) {
    // The overloads taking an error code return false instead of throwing, so an output that does
    // not exist yet, the usual case, passes all three tests.
    std::error_code error;
    if (std::filesystem::is_directory(inputPath, error))
        throw HostError("cannot read '" + inputPath + "': it is a folder, not an audio file");
    if (std::filesystem::is_directory(outputPath, error))
        throw HostError("cannot write '" + outputPath + "': it is a folder; name a file in it");
    if (std::filesystem::equivalent(inputPath, outputPath, error))
        throw HostError("'" + outputPath + "' is the input file itself; name another file for the output");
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
    settings.blockFrames = commandLine.integer("block", kDefaultRenderBlockFrames, 1, kMaxBlockFrames);
    settings.accumulate = commandLine.has("accumulate");

    checkFilePaths(inputPath, outputPath);
    const std::unique_ptr<AudioReader> reader = openAudioReader(inputPath, fileOptions);
    const AudioStreamInfo& input = reader->info();
    if (input.channels < 1) throw HostError("'" + inputPath + "' has no channels");

    // Declared before the plug-in, which keeps a reference to it, and so destroyed after the
    // plug-in has been closed.
    HostState host;
    PluginInstance plugin(pluginPath, host);
    const AEffect& effect = plugin.effect();
    if (effect.numOutputs < 1) throw HostError("'" + pluginPath + "' has no outputs to render");
    if (settings.accumulate && effect.process == nullptr)
        throw HostError("'" + pluginPath + "' has no accumulating process entry for --accumulate");
    // The replacing entry counts only with both its flag and its pointer; without accumulation,
    // either entry is enough.
    if (!settings.accumulate && effect.process == nullptr &&
        !((effect.flags & effFlagsCanReplacing) && effect.processReplacing))
        throw HostError("'" + pluginPath + "' has no process entry");
    // A mono file into a plug-in without inputs stays silent here, since 1 is not above max(0, 1);
    // a stereo file into one input warns.
    if (effect.numInputs >= 0 && input.channels > std::max(effect.numInputs, 1))
        std::fprintf(stderr, "plughost: warning: the plug-in has %d inputs; channels beyond them are not used\n",
                     effect.numInputs);

    // Read only now because the range depends on the loaded plug-in. The optional keeps program 0
    // apart from no choice at all.
    std::optional<int32_t> program;
    if (commandLine.has("program")) {
        if (effect.numPrograms < 1) throw HostError("'" + pluginPath + "' has no programs to select");
        program = static_cast<int32_t>(commandLine.integer("program", 0, 0, effect.numPrograms - 1));
    }
    for (const std::string& text : commandLine.values("param"))
        settings.parameters.push_back(parseParameterAssignment(plugin, text));
    for (const std::string& text : commandLine.values("set"))
        settings.changes.push_back(parseTimedAssignment(plugin, text, input.frames));
    // The renderer takes the changes in frame order. Stability keeps command-line order within a
    // frame, so of two values for one parameter at the same frame the later one is stored last.
    std::stable_sort(settings.changes.begin(), settings.changes.end(),
                     [](const ParameterAssignment& a, const ParameterAssignment& b) { return a.frame < b.frame; });

    const int outputChannels = outputFileChannels(effect.numOutputs);
    // Opened after the options have been resolved, so a misspelt parameter fails before an output
    // is begun. The writer uses this object's file and is destroyed before it.
    TemporaryOutput output(outputPath);
    const std::unique_ptr<AudioWriter> writer =
        openAudioWriter(output.file(), outputPath, input, outputChannels, fileOptions, output.replacesFile());

    // Rate and block size are set while the plug-in is still suspended. The program goes before
    // the parameters, because selecting one usually loads its own values and would overwrite
    // --param.
    plugin.setSampleRateAndBlockSize(static_cast<float>(input.sampleRate), static_cast<int32_t>(settings.blockFrames));
    if (program) plugin.dispatch(effSetProgram, 0, *program);
    for (const ParameterAssignment& assignment : settings.parameters)
        plugin.setParameter(assignment.index, assignment.value);

    // The inner scope suspends the plug-in as soon as the render ends, also when it throws, and
    // before the output is completed.
    RenderFigures figures;
    {
        const ResumedPlugin resumed(plugin);
        BlockRenderer renderer(plugin, *reader, *writer, outputChannels, settings);
        figures = renderer.run();
    }
    // A header that announced more frames than were rendered makes this an error. Thrown before
    // the commit, it keeps a short result from taking the output's name.
    if (input.framesPromised && figures.frames < input.frames) throw truncatedInputError(inputPath, figures.frames, input.frames);
    // The writer has to complete the file before the commit puts it in place.
    writer->finish();
    output.commit();
    if (figures.nonFiniteSamples > 0)
        std::fprintf(stderr, "plughost: warning: %lld output samples were NaN or infinite; %s\n",
                     static_cast<long long>(figures.nonFiniteSamples),
                     figures.nonFiniteKept ? "the float file keeps them as they are" : "they are written as 0");
    printFigures(outputPath, figures, input.sampleRate);
    return 0;
}
