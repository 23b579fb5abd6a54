#include <sndfile.h>

#include <map>

#include "host/audio_file.h"
#include "host/host_error.h"

const char* const kAudioFileHelp =
    "Files: WAV, AIFF and FLAC (and any other format libsndfile reads). The output keeps\n"
    "the input's container, sample format and rate; --format wav|aiff|flac changes the\n"
    "container (keeping the sample format where it allows), --format float writes a\n"
    "32-bit float WAV file.\n";

namespace {

class SndfileReader : public AudioReader {
public:
    explicit SndfileReader(const std::string& path) {
        SF_INFO sfInfo{};
        file_ = sf_open(path.c_str(), SFM_READ, &sfInfo);
        if (file_ == nullptr) throw HostError("cannot read '" + path + "': " + sf_strerror(nullptr));
        info_ = {sfInfo.channels, sfInfo.samplerate, static_cast<int64_t>(sfInfo.frames), sfInfo.format};
    }
    ~SndfileReader() override { sf_close(file_); }
    const AudioStreamInfo& info() const override { return info_; }
    int64_t read(float* interleaved, int64_t frames) override { return sf_readf_float(file_, interleaved, frames); }

private:
    SNDFILE* file_ = nullptr;
    AudioStreamInfo info_;
};

class SndfileWriter : public AudioWriter {
public:
    SndfileWriter(std::FILE* file, const std::string& displayPath, int format, int channels, int sampleRate)
        : displayPath_(displayPath) {
        SF_INFO sfInfo{};
        sfInfo.format = format;
        sfInfo.channels = channels;
        sfInfo.samplerate = sampleRate;
        file_ = sf_open_fd(fileno(file), SFM_WRITE, &sfInfo, SF_FALSE);
        if (file_ == nullptr) throw HostError("cannot write '" + displayPath + "': " + sf_strerror(nullptr));
        // Samples beyond full scale are clipped rather than wrapped round in integer formats.
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    ~SndfileWriter() override {
        if (file_ != nullptr) sf_close(file_);
    }
    void write(const float* interleaved, int64_t frames) override {
        if (sf_writef_float(file_, interleaved, frames) != frames)
            throw HostError("cannot write '" + displayPath_ + "': " + sf_strerror(file_));
    }
    void finish() override {
        sf_write_sync(file_);
        const int status = sf_close(file_);
        file_ = nullptr;
        if (status != 0) throw HostError("cannot write '" + displayPath_ + "': " + sf_error_number(status));
    }

private:
    SNDFILE* file_ = nullptr;
    std::string displayPath_;
};

bool writable(int format, int channels, int sampleRate) {
    SF_INFO probe{};
    probe.format = format;
    probe.channels = channels;
    probe.samplerate = sampleRate;
    return sf_format_check(&probe) != 0;
}

// The output format: the input's own unless --format names another container;
// a sample format that the new container cannot hold falls back to 24 and then
// 16 bits.
int chooseOutputFormat(const AudioStreamInfo& input, int channels, const std::string& requested) {
    static const std::map<std::string, int> kContainers = {
        {"wav", SF_FORMAT_WAV}, {"aiff", SF_FORMAT_AIFF}, {"flac", SF_FORMAT_FLAC}};
    if (requested == "float") return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    int container = input.format & SF_FORMAT_TYPEMASK;
    if (!requested.empty()) {
        const auto found = kContainers.find(requested);
        if (found == kContainers.end())
            throw UsageError("unknown --format '" + requested + "': expected wav, aiff, flac or float");
        container = found->second;
    }
    const int subtype = input.format & SF_FORMAT_SUBMASK;
    for (const int candidate : {subtype, int{SF_FORMAT_PCM_24}, int{SF_FORMAT_PCM_16}}) {
        if (writable(container | candidate, channels, input.sampleRate)) return container | candidate;
    }
    throw HostError("this output format cannot hold the input's channels and rate; try --format float");
}

}  // namespace

std::unique_ptr<AudioReader> openAudioReader(const std::string& path, const AudioFileOptions& options) {
    if (options.rawRate != 0) throw UsageError("--rate is for raw files, which only the Windows build reads");
    return std::make_unique<SndfileReader>(path);
}

std::unique_ptr<AudioWriter> openAudioWriter(std::FILE* file, const std::string& displayPath,
                                             const AudioStreamInfo& input, int channels,
                                             const AudioFileOptions& options) {
    const int format = chooseOutputFormat(input, channels, options.format);
    return std::make_unique<SndfileWriter>(file, displayPath, format, channels, input.sampleRate);
}

int outputFileChannels(int pluginOutputs) { return pluginOutputs; }

AudioStreamInfo newFileFormat(int channels, int sampleRate, int64_t frames) {
    return {channels, sampleRate, frames, SF_FORMAT_WAV | SF_FORMAT_PCM_24};
}
