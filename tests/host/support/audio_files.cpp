/*
 * Moves interleaved float samples between memory and disk for the tests, through libsndfile for
 * real audio formats and through plain byte streams for headerless data, and generates the signal
 * to feed them. Raw files carry neither channel count nor rate, so the reader has to know the
 * layout. Failures to open a libsndfile file are reported to gtest.
 */
#include "tests/host/support/audio_files.h"

#include <sndfile.h>

#include <cmath>
#include <fstream>

#include <gtest/gtest.h>

namespace hosttest {

// ASSERT_NE only returns from this function, so the calling test carries on after a failed open
// unless it checks for fatal failures itself.
void writeAudio(const std::filesystem::path& path, const AudioData& audio) {
    SF_INFO info{};
    info.channels = audio.channels;
    info.samplerate = audio.sampleRate;
    info.format = audio.format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    sf_writef_float(file, audio.samples.data(), static_cast<sf_count_t>(audio.frames()));
    sf_close(file);
}

AudioData readAudio(const std::filesystem::path& path) {
    // libsndfile wants format to be 0 when it opens a file for reading, hence the zeroed struct.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
        return {};
    }
    // Read to the end rather than to the count: a file streamed through a pipe has
    // none in its header.
    AudioData audio{info.channels, info.samplerate, info.format, {}};
    std::vector<float> chunk(static_cast<size_t>(info.channels) * 4096);
    // The count returned is in frames, so it is multiplied by the channels: 100 stereo frames
    // append 200 floats.
    for (sf_count_t got; (got = sf_readf_float(file, chunk.data(), 4096)) > 0;)
        audio.samples.insert(audio.samples.end(), chunk.begin(), chunk.begin() + got * info.channels);
    sf_close(file);
    return audio;
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement.
void writeRaw(const std::filesystem::path& path, const std::vector<float>& interleaved) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(interleaved.data()),
               static_cast<std::streamsize>(interleaved.size() * sizeof(float)));
}

std::vector<float> readRaw(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The division drops a trailing partial float: 10 bytes give 2 samples.
    std::vector<float> samples(std::filesystem::file_size(path) / sizeof(float));
    file.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    return samples;
}

std::vector<float> testSignal(size_t frames, int channels) {
    std::vector<float> samples(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            const double t = static_cast<double>(i);
            // The second term's phase grows with the square of t, which keeps the pattern from
            // repeating; the amplitudes add up to at most 0.5.
            const double value = 0.3 * std::sin(t * (0.031 + 0.017 * c)) + 0.2 * std::sin(t * t * 1e-5 + c);
            // Rounded to a multiple of 2^-14 so that 16-bit files and gains of 0.5 stay exact.
            samples[i * static_cast<size_t>(channels) + c] = static_cast<float>(std::round(value * 16384.0) / 16384.0);
        }
    }
    return samples;
}

}  // namespace hosttest
