// Which libsndfile format render writes: the input's own container and sample
// format unless --format asks for another, in a container that can hold the whole
// output.
#pragma once

#include <string>

#include "host/audio_file.h"

// Throws UsageError for an unknown --format, HostError when no format fits.
int chooseOutputFormat(const AudioStreamInfo& input, int channels, const std::string& requested);
