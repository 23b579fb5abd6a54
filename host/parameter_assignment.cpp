/*
 * Turns command-line texts into parameter changes for a loaded plug-in. The timed form strips its
 * frame and hands the rest to the plain form, which uses findParameter for the part before the
 * equals sign. Errors about the form of the text are UsageErrors, while values that do not fit are
 * plain HostErrors.
 */
#include "host/parameter_assignment.h"

#include "host/host_error.h"
#include "host/number_parsing.h"
#include "host/plugin_instance.h"
#include "host/text_format.h"

namespace {

std::string parameterList(const PluginInstance& plugin) {
    std::string list;
    for (int32_t i = 0; i < plugin.effect().numParams; ++i) {
        if (!list.empty()) list += ", ";
        list += formatted("%d %s", i, quoted(trimmed(plugin.parameterName(i))).c_str());
    }
    return list.empty() ? "none" : list;
}

}  // namespace

int32_t findParameter(const PluginInstance& plugin, const std::string& nameOrIndex) {
    const int32_t count = plugin.effect().numParams;
    // An index is tried first, so a parameter whose name is itself a whole number, such as \"2\",
    // can only be reached by its index.
    if (const auto index = parseInteger(nameOrIndex)) {
        if (*index < 0 || *index >= count)
            throw HostError(formatted("parameter index %s is out of range; the plug-in has %d parameters (%s)",
                                      nameOrIndex.c_str(), count, parameterList(plugin).c_str()));
        return static_cast<int32_t>(*index);
    }
    const std::string wanted = trimmed(nameOrIndex);
    int32_t found = -1;
    for (int32_t i = 0; i < count; ++i) {
        if (!equalsIgnoringCase(trimmed(plugin.parameterName(i)), wanted)) continue;
        // The search goes on after a match to catch a second one, because names need not be unique
        // once trimmed and compared without case.
        if (found >= 0)
            throw HostError(formatted("parameter name %s is ambiguous (parameters %d and %d); use the index",
                                      quoted(wanted).c_str(), found, i));
        found = i;
    }
    if (found < 0)
        throw HostError("no parameter named " + quoted(wanted) + "; the plug-in has: " + parameterList(plugin));
    return found;
}

ParameterAssignment parseParameterAssignment(const PluginInstance& plugin, const std::string& text) {
    // Splits at the last equals sign, so that a name may contain one: \"A=B=0.5\" sets the
    // parameter \"A=B\" to 0.5.
    const size_t equals = text.rfind('=');
    if (equals == std::string::npos)
        throw UsageError("expected NAME_OR_INDEX=VALUE, got " + quoted(text));
    ParameterAssignment assignment;
    assignment.index = findParameter(plugin, text.substr(0, equals));
    const std::string valueText = text.substr(equals + 1);
    const auto value = parseReal(valueText);
    if (!value || *value < 0.0 || *value > 1.0)
        throw HostError(formatted("bad value %s for parameter %d: expected a number from 0 to 1",
                                  quoted(valueText).c_str(), assignment.index));
    assignment.value = static_cast<float>(*value);
    return assignment;
}

ParameterAssignment parseTimedAssignment(const PluginInstance& plugin, const std::string& text,
                                         int64_t totalFrames) {
    // Splits at the first colon, so that later ones stay in the name: \"100:Mix: Wet=0.5\" gives
    // frame 100 and \"Mix: Wet=0.5\".
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        throw UsageError("expected FRAME:NAME_OR_INDEX=VALUE for --set, got " + quoted(text));
    const std::string frameText = text.substr(0, colon);
    const auto frame = parseInteger(frameText);
    // Tested apart from the range, which would otherwise be reported as running from 0 to -1.
    if (totalFrames == 0) throw HostError("bad --set frame " + quoted(frameText) + ": the input has no frames");
    if (!frame || *frame < 0 || *frame >= totalFrames)
        throw HostError(formatted("bad --set frame %s: expected a frame from 0 to %lld (the input's last frame)",
                                  quoted(frameText).c_str(), static_cast<long long>(totalFrames - 1)));
    ParameterAssignment assignment = parseParameterAssignment(plugin, text.substr(colon + 1));
    assignment.frame = *frame;
    return assignment;
}
