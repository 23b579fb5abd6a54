#pragma once

#include <string>
#include <vector>

// plughost editor PLUGIN [options]: the plug-in's editor in a window of its own.
int runEditorCommand(const std::vector<std::string>& args);
