/*
 * Prints a report on one plug-in, made from the fields of its effect record and its answers to
 * dispatcher requests. runInfoCommand loads the plug-in, announces a sample rate and block size,
 * then prints the lines in a fixed order. The describe functions turn raw values into text and
 * keep the number visible when no name fits. Parameters and programs follow as lists; listing
 * programs may switch the plug-in's current program for a while.
 */
#include "host/info_command.h"

#include <algorithm>
#include <cstdio>

#include "host/host_error.h"
#include "host/plugin_instance.h"
#include "host/text_format.h"

namespace {

struct FlagName {
    int32_t bit;
    const char* name;
};

constexpr FlagName kFlagNames[] = {
    {effFlagsHasEditor, "has-editor"},
    {effFlagsCanMono, "can-mono"},
    {effFlagsCanReplacing, "can-replacing"},
    {effFlagsProgramChunks, "program-chunks"},
    {effFlagsIsSynth, "is-synth"},
    {effFlagsNoSoundInStop, "no-sound-in-stop"},
    {effFlagsCanDoubleReplacing, "can-double-replacing"},
};

constexpr const char* kCategoryNames[] = {
    "unknown", "effect", "synth", "analysis", "mastering", "spatializer",
    "room fx", "surround fx", "restoration", "offline process", "shell", "generator",
};

// Prints the raw value first, then the known names in table order. Each named bit is cleared from
// a copy, so whatever remains is shown as \"other\" and no set bit goes unreported.
std::string describeFlags(int32_t flags) {
    std::string text = formatted("0x%08x", static_cast<unsigned>(flags));
    int32_t unnamed = flags;
    for (const FlagName& flag : kFlagNames) {
        if (flags & flag.bit) {
            text += ' ';
            text += flag.name;
            unnamed &= ~flag.bit;
        }
    }
    if (unnamed != 0) text += formatted(" other:0x%08x", static_cast<unsigned>(unnamed));
    return text;
}

// Reads the id as four characters, highest byte first: 0x41424344 becomes 0x41424344 'ABCD'. One
// byte outside printable ASCII is enough to leave only the hexadecimal form.
std::string describeUniqueId(int32_t id) {
    const uint32_t bits = static_cast<uint32_t>(id);
    std::string text = formatted("0x%08X", bits);
    std::string chars;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned char c = static_cast<unsigned char>(bits >> shift);
        if (c < 0x20 || c > 0x7e) return text;
        chars += static_cast<char>(c);
    }
    return text + " '" + chars + "'";
}

std::string describeCategory(intptr_t category) {
    const auto count = static_cast<intptr_t>(std::size(kCategoryNames));
    // The table has 12 names, so 1 prints as \"1 (effect)\" while 12 or a negative value prints as
    // the bare number.
    if (category >= 0 && category < count) return formatted("%d (%s)", static_cast<int>(category), kCategoryNames[category]);
    return formatted("%d", static_cast<int>(category));
}

std::string describeEditor(const PluginInstance& plugin) {
    if (!(plugin.effect().flags & effFlagsHasEditor)) return "no";
    // Stays null if the plug-in does not fill it in. A missing or empty rectangle still means that
    // there is an editor, only one of unknown size.
    ERect* rect = nullptr;
    plugin.dispatch(effEditGetRect, 0, 0, &rect);
    if (rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top) return "yes";
    return formatted("yes (%d x %d)", rect->right - rect->left, rect->bottom - rect->top);
}

// Width on a terminal: UTF-8 continuation bytes take no column.
size_t columns(const std::string& text) {
    // Counts the bytes that do not have the form 10xxxxxx. The two bytes C3 A9 (é) therefore count
    // as one column, where size() would give two.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(),
                                             [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// The width must be at least columns(text), or the unsigned subtraction wraps. The padding is an
// empty string printed in a field of the missing width, because printf's own padding of the text
// would count bytes instead of columns.
void printPadded(const std::string& text, size_t width) {
    std::printf("%s%*s  ", text.c_str(), static_cast<int>(width - columns(text)), "");
}

struct ParameterRow {
    std::string index, name, label, display, value;
};

void printParameters(const PluginInstance& plugin) {
    const int32_t count = plugin.effect().numParams;
    std::printf("parameters: %d\n", count);
    if (count <= 0) return;
    // The headings are a row like the others, so they take part in the width calculation: the
    // index column is at least 5 wide even when the indexes have one digit.
    std::vector<ParameterRow> rows{{"index", "name", "label", "display", "value"}};
    for (int32_t i = 0; i < count; ++i) {
        rows.push_back({formatted("%d", i), quoted(plugin.text(effGetParamName, i)),
                        quoted(plugin.text(effGetParamLabel, i)), quoted(plugin.text(effGetParamDisplay, i)),
                        formatted("%.6f", plugin.parameter(i))});
    }
    // Four widths for five columns: the value comes last on its line and needs no padding. Every
    // row is collected before the first is printed, since a late long name can widen a column.
    size_t widths[4] = {};
    for (const ParameterRow& row : rows) {
        widths[0] = std::max(widths[0], columns(row.index));
        widths[1] = std::max(widths[1], columns(row.name));
        widths[2] = std::max(widths[2], columns(row.label));
        widths[3] = std::max(widths[3], columns(row.display));
    }
    for (const ParameterRow& row : rows) {
        std::printf("  ");
        printPadded(row.index, widths[0]);
        printPadded(row.name, widths[1]);
        printPadded(row.label, widths[2]);
        printPadded(row.display, widths[3]);
        std::printf("%s\n", row.value.c_str());
    }
}

// Program names through the indexed request; a plug-in that does not answer it is
// asked by selecting each program in turn, and its own program is selected again.
std::vector<std::string> programNames(const PluginInstance& plugin) {
    const int32_t count = plugin.effect().numPrograms;
    std::vector<std::string> names;
    bool indexed = true;
    for (int32_t i = 0; i < count && indexed; ++i) {
        std::vector<char> buffer(512, '\0');
        // Dispatched directly and not through text(), because the return value decides whether the
        // answer counts. The first zero ends the loop.
        indexed = plugin.dispatch(effGetProgramNameIndexed, i, -1, buffer.data()) != 0;
        buffer.back() = '\0';
        names.push_back(buffer.data());
    }
    // With no programs the loop never runs and the empty list is returned here, without any
    // program being selected.
    if (indexed) return names;
    // Drops the names gathered so far, including the one pushed for the refused request, so that
    // the second pass starts again from program 0.
    names.clear();
    // Must be read before the loop below changes the selection, as it is what the last dispatch
    // restores.
    const intptr_t current = plugin.dispatch(effGetProgram);
    for (int32_t i = 0; i < count; ++i) {
        plugin.dispatch(effSetProgram, 0, i);
        names.push_back(plugin.text(effGetProgramName));
    }
    plugin.dispatch(effSetProgram, 0, current);
    return names;
}

void printPrograms(const PluginInstance& plugin) {
    const std::vector<std::string> names = programNames(plugin);
    std::printf("programs: %d (current %d)\n", plugin.effect().numPrograms,
                static_cast<int>(plugin.dispatch(effGetProgram)));
    const int count = static_cast<int>(names.size());
    // Digits of the highest index, not of the count: 100 programs end at 99 and need a width of 2.
    const int width = static_cast<int>(formatted("%d", count > 0 ? count - 1 : 0).size());
    for (int i = 0; i < count; ++i) std::printf("  %-*d  %s\n", width, i, quoted(names[static_cast<size_t>(i)]).c_str());
}

}  // namespace

int runInfoCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) throw UsageError("info takes exactly one argument: the plug-in file");
    // Declared before the plug-in so that it is destroyed after it: the plug-in keeps a reference
    // to this state, and its closing request can still lead to callbacks that read it.
    HostState host;
    PluginInstance plugin(args[0], host);
    // Comes before the queries, so that the plug-in answers them with a sample rate and block size
    // already set.
    plugin.setSampleRateAndBlockSize(host.sampleRate, host.blockSize);
    // A view into the record that the plug-in supplied; it is used only while the instance lives.
    const AEffect& effect = plugin.effect();

    std::printf("effect name:    %s\n", quoted(plugin.text(effGetEffectName)).c_str());
    std::printf("vendor:         %s\n", quoted(plugin.text(effGetVendorString)).c_str());
    std::printf("product:        %s\n", quoted(plugin.text(effGetProductString)).c_str());
    std::printf("vendor version: %d\n", static_cast<int>(plugin.dispatch(effGetVendorVersion)));
    std::printf("unique id:      %s\n", describeUniqueId(effect.uniqueID).c_str());
    std::printf("version:        %d\n", static_cast<int>(effect.version));
    std::printf("vst version:    %d\n", static_cast<int>(plugin.dispatch(effGetVstVersion)));
    std::printf("category:       %s\n", describeCategory(plugin.dispatch(effGetPlugCategory)).c_str());
    std::printf("inputs:         %d\n", static_cast<int>(effect.numInputs));
    std::printf("outputs:        %d\n", static_cast<int>(effect.numOutputs));
    std::printf("flags:          %s\n", describeFlags(effect.flags).c_str());
    std::printf("initial delay:  %d\n", static_cast<int>(effect.initialDelay));
    std::printf("editor:         %s\n", describeEditor(plugin).c_str());
    printParameters(plugin);
    printPrograms(plugin);
    return 0;
}
