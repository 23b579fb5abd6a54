#pragma once

#include <string>
#include <vector>

// plughost render PLUGIN IN OUT [options]: processes a whole file through a plug-in.
int runRenderCommand(const std::vector<std::string>& args);
