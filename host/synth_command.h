#pragma once

#include <string>
#include <vector>

// plughost synth OUT [--seconds S] [--rate HZ]: writes a short stereo piece of
// music (plucked arpeggios over a bass line) to render demos and listening tests.
int runSynthCommand(const std::vector<std::string>& args);
