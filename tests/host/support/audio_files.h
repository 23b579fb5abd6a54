// Audio files for the render tests: written and read back with libsndfile, or as the
// raw interleaved float stereo that the Windows build uses.
#pragma once

#include <filesystem>
#include <vector>

namespace hosttest {

struct AudioData {
    int channels = 0;
    int sampleRate = 0;
    int format = 0;              // libsndfile's container and sample format
    std::vector<float> samples;  // interleaved
    size_t frames() const { return channels ? samples.size() / static_cast<size_t>(channels) : 0; }
    float at(size_t frame, int channel) const { return samples[frame * static_cast<size_t>(channels) + channel]; }
};

void writeAudio(const std::filesystem::path& path, const AudioData& audio);
AudioData readAudio(const std::filesystem::path& path);
void writeRaw(const std::filesystem::path& path, const std::vector<float>& interleaved);
std::vector<float> readRaw(const std::filesystem::path& path);

// A deterministic test signal: a different, non-periodic pattern per channel, within ±0.5.
std::vector<float> testSignal(size_t frames, int channels);

}  // namespace hosttest
