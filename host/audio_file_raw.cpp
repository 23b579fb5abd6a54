/*
 * Reads and writes headerless stereo float frames through stdio, with the frame count worked out
 * from the file's size and the rate taken from the options. The reader opens and owns its file,
 * while the writer borrows one that is already open and leaves closing it to the caller. Unusable
 * reader options end in UsageError before the file is touched; trouble with a file itself ends in
 * HostError.
 */
#include <filesystem>

#include "host/audio_file.h"
#include "host/host_error.h"

const char* const kAudioFileHelp =
    "Files: this Windows build is for tests and reads and writes raw interleaved\n"
    "32-bit float stereo (little-endian, no header); --rate HZ gives the input's\n"
    "sample rate (default 44100). --format is not available.\n";

namespace {

constexpr int kRawChannels = 2;
// Two 4-byte floats make 8 bytes a frame, so a file of 352800 bytes holds 44100 frames.
constexpr int64_t kRawFrameBytes = kRawChannels * sizeof(float);
constexpr double kDefaultRawRate = 44100.0;

class RawReader : public AudioReader {
public:
    RawReader(const std::string& path, double rate) {
        std::error_code error;
        const auto size = std::filesystem::file_size(path, error);
        if (error) throw HostError("cannot read '" + path + "': " + error.message());
        // A file of 20 bytes leaves a remainder of 4 and is refused; an empty one passes and has 0
        // frames.
        if (size % kRawFrameBytes != 0)
            throw HostError("cannot read '" + path + "': its size is not a whole number of stereo 32-bit float frames");
        file_ = std::fopen(path.c_str(), "rb");
        if (file_ == nullptr) throw HostError("cannot read '" + path + "': it cannot be opened");
        // framesPromised is left out and so stays true: the count comes from the real size, and a
        // read that ends sooner means missing data.
        info_ = {kRawChannels, static_cast<int>(rate), static_cast<int64_t>(size) / kRawFrameBytes, 0};
    }
    ~RawReader() override { std::fclose(file_); }
    const AudioStreamInfo& info() const override { return info_; }
    int64_t read(float* interleaved, int64_t frames) override {
        return static_cast<int64_t>(std::fread(interleaved, kRawFrameBytes, static_cast<size_t>(frames), file_));
    }
    // Only files with a size are read (a pipe has none), and their reads never wait.
    void abandon() override {}

private:
    std::FILE* file_ = nullptr;
    AudioStreamInfo info_;
};

class RawWriter : public AudioWriter {
public:
    RawWriter(std::FILE* file, const std::string& displayPath) : file_(file), displayPath_(displayPath) {}
    void write(const float* interleaved, int64_t frames) override {
        if (std::fwrite(interleaved, kRawFrameBytes, static_cast<size_t>(frames), file_) != static_cast<size_t>(frames))
            throw HostError("cannot write '" + displayPath_ + "'");
    }
    bool keepsNonFinite() const override { return true; }
    // fwrite may only have filled the stream's buffer, so a full disk may not show until this
    // flush. The file stays open for its owner.
    void finish() override {
        if (std::fflush(file_) != 0) throw HostError("cannot write '" + displayPath_ + "'");
    }

private:
    std::FILE* file_;
    std::string displayPath_;
};

}  // namespace

std::unique_ptr<AudioReader> openAudioReader(const std::string& path, const AudioFileOptions& options) {
    if (!options.format.empty())
        throw UsageError("--format is not available in this build: it writes raw 32-bit float stereo");
    if (options.rawRate < 0) throw UsageError("--rate must be a positive number of hertz");
    return std::make_unique<RawReader>(path, options.rawRate > 0 ? options.rawRate : kDefaultRawRate);
}

std::unique_ptr<AudioWriter> openAudioWriter(std::FILE* file, const std::string& displayPath,
                                             const AudioStreamInfo& /*input*/, int /*channels*/,
                                             const AudioFileOptions& /*options*/, bool /*syncedWhenComplete*/) {
    return std::make_unique<RawWriter>(file, displayPath);
}

// Whatever the plug-in has, a frame here is two samples, as RawWriter::write counts them.
// BlockRenderer repeats a single output into both channels.
int outputFileChannels(int /*pluginOutputs*/) { return kRawChannels; }

AudioStreamInfo newFileFormat(int channels, int sampleRate, int64_t frames) {
    return {channels, sampleRate, frames, 0};
}
