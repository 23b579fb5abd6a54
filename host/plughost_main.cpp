// plughost: a small VST 2 host that loads any plug-in through the binary interface
// alone, to show what it declares, render files through it and open its editor.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "host/audio_file.h"
#include "host/editor_command.h"
#include "host/host_error.h"
#include "host/info_command.h"
#include "host/render_command.h"
#include "host/stop_request.h"
#include "host/synth_command.h"

namespace {

// A command that started but could not do its work.
constexpr int kExitFailure = 1;
// A command line that was not understood, whether main or the command itself found that out.
constexpr int kExitUsage = 2;

// Links the word typed on the command line to the function that carries it out. The function
// receives the arguments after that word, and its return value becomes the exit status.
struct Command {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
};

// Adding a command means adding a row here and a section to the help text, which is written by
// hand and not built from this table.
constexpr Command kCommands[] = {
    {"info", runInfoCommand},
    {"render", runRenderCommand},
    {"editor", runEditorCommand},
    {"synth", runSynthCommand},
};

void printHelp() {
    // The text is a printf format whose one conversion takes the audio file help, placed between
    // the render and editor sections. A literal percent sign added here would have to be doubled.
    std::printf(
        "usage: plughost COMMAND ...\n"
        "\n"
        "  plughost info PLUGIN\n"
        "      Identity, flags, parameters, programs and editor of a VST 2 plug-in.\n"
        "\n"
        "  plughost render PLUGIN IN OUT [--param NAME_OR_INDEX=VALUE]...\n"
        "                  [--set FRAME:NAME_OR_INDEX=VALUE]... [--program N]\n"
        "                  [--block FRAMES] [--accumulate] [--format wav|aiff|flac|float] [--rate HZ]\n"
        "      Processes IN through the plug-in into OUT in blocks of FRAMES (default 512).\n"
        "      --program selects a program first; --param stores a value (0 to 1) before the\n"
        "      first block; --set stores one right before a frame, cutting the block there.\n"
        "      Parameters are named as the plug-in names them (case and surrounding spaces\n"
        "      do not matter) or by index. --accumulate processes with the accumulating entry\n"
        "      point onto silent outputs. A mono input feeds every input of the plug-in.\n"
        "      OUT appears only when complete; a link named OUT has its target written, a\n"
        "      device or pipe is written in place, and a read-only OUT is left as it is.\n"
        "%s"
        "\n"
        "  plughost editor PLUGIN [--screenshot FILE.png] [--after MS] [--print-params-on-exit]\n"
        "                 [--set MS:NAME_OR_INDEX=VALUE]... [--params-from-stdin]\n"
        "      Opens the plug-in's editor in a window and prints every automate, begin edit\n"
        "      and end edit it sends, one line each. Runs until the window is closed or\n"
        "      Ctrl+C; --after MS closes it after MS milliseconds, --screenshot saves what the\n"
        "      window shows at that moment (default 500 ms). --print-params-on-exit prints\n"
        "      every parameter's value at the end. The host moves parameters meanwhile as\n"
        "      automation would: --set at MS milliseconds after the editor opened, and with\n"
        "      --params-from-stdin each NAME_OR_INDEX=VALUE line of standard input as it\n"
        "      comes; each change prints \"set INDEX VALUE\".\n"
        "\n"
        "  plughost synth OUT [--seconds S] [--rate HZ]\n"
        "      Writes a short stereo piece of music to render through plug-ins.\n",
        kAudioFileHelp);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    // The same bytes on standard output as the native build: no CR before each LF.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // Leaves out the program's own name, so args[0] is the command.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printHelp();
        // Help that was asked for is a success, but a call without arguments prints the same text
        // and counts as a usage error.
        return args.empty() ? kExitUsage : 0;
    }
    // Installed before the command is looked up, so that it is in place by the time one runs.
    installStopRequestHandler();
    for (const Command& command : kCommands) {
        // Names must match exactly, including case. Once one matches, the loop does not continue,
        // because the try block and both handlers return.
        if (args[0] != command.name) continue;
        try {
            const int status = command.run(std::vector<std::string>(args.begin() + 1, args.end()));
            std::fflush(stdout);
            // The command chooses its own status; only failures reported by an exception are
            // mapped to the constants above.
            return status;
        } catch (const UsageError& error) {
            // Standard output is flushed before the message is written, so that lines printed
            // before the failure come ahead of it when both streams go to the same place. This
            // handler must stay above the general one: UsageError derives from std::exception too,
            // and the first handler that fits is taken.
            std::fflush(stdout);
            std::fprintf(stderr, "plughost %s: %s (see plughost --help)\n", command.name, error.what());
            return kExitUsage;
        } catch (const std::exception& error) {
            std::fflush(stdout);
            std::fprintf(stderr, "plughost %s: error: %s\n", command.name, error.what());
            return kExitFailure;
        }
    }
    // Reached only when no row of the table matched.
    std::fprintf(stderr, "plughost: unknown command '%s' (see plughost --help)\n", args[0].c_str());
    return kExitUsage;
}
