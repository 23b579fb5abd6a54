// How many frames a WAV, RF64 or AIFF file's header announces, read from the header
// itself. libsndfile trims its count to the data a file holds, so a file cut short
// would otherwise pass for a shorter whole one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Empty for other formats, for codings whose frames the header does not count, and
// for lengths that writers unable to seek back leave as a placeholder.
std::optional<int64_t> headerFrameCount(const std::string& path);
