#pragma once

#include <string>
#include <vector>

// plughost info PLUGIN: identity, parameters, programs and editor of a plug-in.
int runInfoCommand(const std::vector<std::string>& args);
