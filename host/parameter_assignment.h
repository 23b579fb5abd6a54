// --param NAME_OR_INDEX=VALUE and --set FRAME:NAME_OR_INDEX=VALUE, resolved against
// a loaded plug-in's own parameter names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PluginInstance;

struct ParameterAssignment {
    int64_t frame = 0;  // the frame before which the value is stored; 0 for --param
    int32_t index = 0;
    float value = 0.0f;
};

// A parameter by its index, or by its name trimmed and compared without case.
// Throws HostError naming the parameters the plug-in has.
int32_t findParameter(const PluginInstance& plugin, const std::string& nameOrIndex);

// Parses "NAME_OR_INDEX=VALUE"; VALUE must be a number from 0 to 1.
ParameterAssignment parseParameterAssignment(const PluginInstance& plugin, const std::string& text);
// Parses "FRAME:NAME_OR_INDEX=VALUE"; FRAME must lie inside the input's frames.
ParameterAssignment parseTimedAssignment(const PluginInstance& plugin, const std::string& text,
                                         int64_t totalFrames);
