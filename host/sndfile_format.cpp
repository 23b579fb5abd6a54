#include "host/sndfile_format.h"

#include <sndfile.h>

#include <cstdint>
#include <map>
#include <vector>

#include "host/host_error.h"

namespace {

// RIFF and AIFF chunks count their bytes in 32 bits. Data beyond this (which leaves
// room for the header's other chunks) would wrap the counts round and the file would
// read back short: WAV then goes into its 64-bit form, RF64, and AIFF has none.
constexpr int64_t kChunkDataLimit = 0xFFFFFFFFll - (1 << 16);

// Upper bounds: the compressed sample formats take less than a byte a sample, and an
// unknown one counts as the largest.
int64_t bytesPerSample(int subtype) {
    switch (subtype) {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_ULAW:
        case SF_FORMAT_ALAW:
            return 1;
        case SF_FORMAT_PCM_16:
            return 2;
        case SF_FORMAT_PCM_24:
            return 3;
        case SF_FORMAT_PCM_32:
        case SF_FORMAT_FLOAT:
            return 4;
        default:
            return 8;
    }
}

bool passesChunkLimit(const AudioStreamInfo& input, int channels, int subtype) {
    // Divided rather than multiplied, so that no frame count can overflow.
    const int64_t frameBytes = bytesPerSample(subtype) * channels;
    return input.frames > kChunkDataLimit / frameBytes;
}

bool writable(int format, int channels, int sampleRate) {
    SF_INFO probe{};
    probe.format = format;
    probe.channels = channels;
    probe.samplerate = sampleRate;
    return sf_format_check(&probe) != 0;
}

// The container that holds this much data in this sample format.
int containerFor(int container, const AudioStreamInfo& input, int channels, int subtype) {
    if (!passesChunkLimit(input, channels, subtype)) return container;
    if (container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX) return SF_FORMAT_RF64;
    if (container == SF_FORMAT_AIFF)
        throw HostError("the output would pass the 4 GiB an AIFF file can hold; try --format wav or --format flac");
    return container;
}

}  // namespace

// A sample format that the container cannot hold falls back to 24 and then 16 bits;
// --format float means 32-bit float and nothing else.
int chooseOutputFormat(const AudioStreamInfo& input, int channels, const std::string& requested) {
    static const std::map<std::string, int> kContainers = {
        {"wav", SF_FORMAT_WAV}, {"aiff", SF_FORMAT_AIFF}, {"flac", SF_FORMAT_FLAC}, {"float", SF_FORMAT_WAV}};
    int container = input.format & SF_FORMAT_TYPEMASK;
    if (!requested.empty()) {
        const auto found = kContainers.find(requested);
        if (found == kContainers.end())
            throw UsageError("unknown --format '" + requested + "': expected wav, aiff, flac or float");
        container = found->second;
    }
    const std::vector<int> candidates =
        requested == "float" ? std::vector<int>{SF_FORMAT_FLOAT}
                             : std::vector<int>{input.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24, SF_FORMAT_PCM_16};
    for (const int candidate : candidates) {
        const int format = containerFor(container, input, channels, candidate) | candidate;
        if (writable(format, channels, input.sampleRate)) return format;
    }
    throw HostError("this output format cannot hold the input's channels and rate; try --format float");
}
