/*
 * Opens a plug-in's editor in a window and runs a polling loop on the calling thread until the
 * window is closed, a stop is requested or the time is up. Each pass handles window events,
 * applies the timed changes that are due, then the lines from standard input, and lets the editor
 * idle. Edits made by the plug-in and changes made by the host are printed to standard output,
 * while status and ignored lines go to standard error. Teardown order matters: the editor closes
 * before its window is destroyed, and the plug-in outlives both.
 */
#include "host/editor_command.h"

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "host/command_line.h"
#include "host/editor_parameter_changes.h"
#include "host/editor_window.h"
#include "host/host_error.h"
#include "host/parameter_assignment.h"
#include "host/plugin_instance.h"
#include "host/png_file.h"
#include "host/stop_request.h"
#include "host/text_format.h"

namespace {

// The pause between passes, and so roughly how late a timed change, an input line or the closing
// time can be noticed.
constexpr auto kIdleInterval = std::chrono::milliseconds(20);
// Takes effect when --screenshot is given without --after; with neither option the editor has no
// time limit.
constexpr long long kDefaultScreenshotDelayMs = 500;
// The window's size until a plug-in that only knows its size once open has said it.
constexpr int kProvisionalSize = 100;

struct EditorSize {
    int width = 0;
    int height = 0;
    bool valid() const { return width > 0 && height > 0; }
};

// A plug-in that supplies no rectangle gives 0 x 0, which valid() rejects, so callers need no
// separate null check.
EditorSize editorSize(const PluginInstance& plugin) {
    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    if (rect == nullptr) return {};
    return {rect->right - rect->left, rect->bottom - rect->top};
}

// One line per edit callback, flushed at once so that a test driving the window
// can wait for it.
void printEdit(int32_t opcode, int32_t index, float value) {
    if (opcode == audioMasterAutomate)
        std::printf("automate %d %.6f\n", static_cast<int>(index), static_cast<double>(value));
    else if (opcode == audioMasterBeginEdit)
        std::printf("begin edit %d\n", static_cast<int>(index));
    else if (opcode == audioMasterEndEdit)
        std::printf("end edit %d\n", static_cast<int>(index));
    std::fflush(stdout);
}

// A change of the host's own, told to the plug-in as automation playback tells it,
// and printed once made.
void setParameter(const PluginInstance& plugin, int32_t index, float value) {
    plugin.setParameter(index, value);
    std::printf("set %d %.6f\n", static_cast<int>(index), static_cast<double>(value));
    std::fflush(stdout);
}

// A line of standard input that names no parameter or value is reported and skipped.
void setParameterFromLine(const PluginInstance& plugin, const std::string& line) {
    if (line.empty()) return;
    try {
        const ParameterAssignment assignment = parseParameterAssignment(plugin, line);
        setParameter(plugin, assignment.index, assignment.value);
    } catch (const HostError& error) {
        std::fprintf(stderr, "plughost: line %s ignored: %s\n", quoted(line).c_str(), error.what());
    }
}

// Keeps the editor open exactly as long as the object lives.
class OpenEditor {
public:
    OpenEditor(const PluginInstance& plugin, EditorWindow& window) : plugin_(plugin) {
        // If opening fails, the throw leaves the object unconstructed, so its destructor does not
        // run and no effEditClose is sent for an editor that never opened.
        if (plugin.dispatch(effEditOpen, 0, 0, window.parentHandle()) == 0)
            throw HostError("the plug-in's editor failed to open");
    }
    ~OpenEditor() { plugin_.dispatch(effEditClose); }
    OpenEditor(const OpenEditor&) = delete;
    OpenEditor& operator=(const OpenEditor&) = delete;

private:
    const PluginInstance& plugin_;
};

}  // namespace

int runEditorCommand(const std::vector<std::string>& args) {
    const CommandLine commandLine(args, {"screenshot", "after", "set"}, {"print-params-on-exit", "params-from-stdin"});
    if (commandLine.positional().size() != 1) throw UsageError("editor takes exactly one argument: the plug-in file");
    const std::string& pluginPath = commandLine.positional()[0];
    const std::optional<std::string> screenshotPath = commandLine.value("screenshot");
    std::optional<std::chrono::milliseconds> closeAfter;
    if (commandLine.has("after") || screenshotPath)
        closeAfter = std::chrono::milliseconds(commandLine.integer("after", kDefaultScreenshotDelayMs, 0, 3600000));

    // Declared before the plug-in, which is built on it, so that it is destroyed after the
    // plug-in.
    HostState host;
    PluginInstance plugin(pluginPath, host);
    if (!(plugin.effect().flags & effFlagsHasEditor))
        throw HostError("'" + pluginPath + "' has no editor (its has-editor flag is off)");
    // Parsed before the plug-in is resumed or a window appears, so a malformed --set ends the
    // command early. It needs the loaded plug-in to resolve parameter names.
    const std::vector<TimedParameterChange> changes = parseTimedParameterChanges(plugin, commandLine.values("set"));
    plugin.setSampleRateAndBlockSize(host.sampleRate, host.blockSize);
    const ResumedPlugin resumed(plugin);
    host.onEdit = printEdit;

    // The size is asked for twice, here to create the window and again once the editor is open,
    // because some plug-ins answer properly only then. If the first answer is 0 x 0 and the second
    // 640 x 400, the window starts at 100 x 100 and is resized to 640 x 400.
    EditorSize size = editorSize(plugin);
    const std::string title = "plughost: " + plugin.text(effGetEffectName);
    std::unique_ptr<EditorWindow> window = EditorWindow::create(
        title, size.valid() ? size.width : kProvisionalSize, size.valid() ? size.height : kProvisionalSize);
    {
        const OpenEditor editor(plugin, *window);
        const EditorSize opened = editorSize(plugin);
        if (opened.valid() && (opened.width != size.width || opened.height != size.height))
            window->resize(opened.width, opened.height);
        if (opened.valid()) size = opened;
        if (!size.valid()) size = {kProvisionalSize, kProvisionalSize};
        const ScreenPoint origin = window->editorOrigin();
        std::fprintf(stderr, "plughost: editor open, %d x %d at %d,%d\n", size.width, size.height, origin.x, origin.y);

        // Constructing this starts the reading thread, so standard input is left alone unless the
        // option asks for it.
        std::optional<StandardInputLines> input;
        if (commandLine.has("params-from-stdin")) input.emplace();
        size_t nextChange = 0;
        const auto started = std::chrono::steady_clock::now();
        while (window->handleEvents() && !stopRequested()) {
            const auto open = std::chrono::steady_clock::now() - started;
            // The changes are sorted by time, so the scan can stop at the first one not yet due.
            // With passes at about 40 and 60 ms, a change set for 50 ms is made in the second, and
            // several that fell due together are made in order.
            for (; nextChange < changes.size() && changes[nextChange].at <= open; ++nextChange)
                setParameter(plugin, changes[nextChange].index, changes[nextChange].value);
            if (input) {
                for (const std::string& line : input->take()) setParameterFromLine(plugin, line);
            }
            plugin.dispatch(effEditIdle);
            // Checked at the end of a pass, after changes and idling, so even --after 0 gives the
            // editor one full pass before the capture. Closing the window or requesting a stop
            // before this point ends the loop without a screenshot.
            if (closeAfter && std::chrono::steady_clock::now() - started >= *closeAfter) {
                if (screenshotPath) writePngFile(*screenshotPath, window->capture(size.width, size.height));
                break;
            }
            std::this_thread::sleep_for(kIdleInterval);
        }
    }
    // The scope above has already closed the editor, so the plug-in no longer uses the parent
    // window destroyed here. The edit callback is removed afterwards, so edits reported during
    // closing are still printed.
    window.reset();
    host.onEdit = nullptr;

    // Read after the editor has closed, so the values include whatever closing it changed.
    if (commandLine.has("print-params-on-exit")) {
        for (int32_t i = 0; i < plugin.effect().numParams; ++i)
            std::printf("param %d %.6f\n", static_cast<int>(i), static_cast<double>(plugin.parameter(i)));
    }
    return 0;
}
