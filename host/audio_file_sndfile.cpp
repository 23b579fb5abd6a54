/*
 * Reads and writes audio files through libsndfile, which works on descriptors opened or supplied
 * here. The reader owns its descriptor and compares a regular file's length with what its header
 * announces, while a pipe is taken as it comes. Its read and abandon run on different threads and
 * share a small record of who is reading, guarded by a mutex. The writer borrows the caller's
 * descriptor, and its finish must be called for errors on closing to be reported, since the
 * destructor drops them.
 */
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>

#include "host/audio_file.h"
#include "host/blocked_call_posix.h"
#include "host/header_frame_count.h"
#include "host/host_error.h"
#include "host/sndfile_format.h"

const char* const kAudioFileHelp =
    "Files: WAV, AIFF and FLAC (and any other format libsndfile reads). The output keeps\n"
    "the input's container, sample format and rate; --format wav|aiff|flac changes the\n"
    "container (keeping the sample format where it allows), --format float writes a\n"
    "32-bit float WAV file. WAV data past 4 GiB is written as RF64.\n";

namespace {

class SndfileReader : public AudioReader {
public:
    explicit SndfileReader(const std::string& path) {
        fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) throw HostError("cannot read '" + path + "': " + std::strerror(errno));
        SF_INFO sfInfo{};
        // SF_TRUE hands the descriptor to libsndfile, so sf_close closes it too and the destructor
        // needs no close of its own.
        file_ = sf_open_fd(fd_, SFM_READ, &sfInfo, SF_TRUE);
        if (file_ == nullptr) throw HostError("cannot read '" + path + "': " + sf_strerror(nullptr));
        // Only a regular file is held to its count and looked at twice: a pipe's bytes
        // are read once.
        struct stat status {};
        const bool regular = fstat(fd_, &status) == 0 && S_ISREG(status.st_mode);
        info_ = {sfInfo.channels, sfInfo.samplerate, static_cast<int64_t>(sfInfo.frames), sfInfo.format, regular};
        if (regular) {
            const std::optional<int64_t> announced = headerFrameCount(path);
            // If the header announces 1000 frames and libsndfile finds 600, the file is refused
            // here, before any rendering. A header that yields no count is let through.
            if (announced && *announced > info_.frames) {
                // The destructor does not run when a constructor throws, so the handle has to be
                // closed by hand.
                sf_close(file_);
                throw truncatedInputError(path, info_.frames, *announced);
            }
        }
    }
    ~SndfileReader() override { sf_close(file_); }
    const AudioStreamInfo& info() const override { return info_; }
    int64_t read(float* interleaved, int64_t frames) override {
        {
            const std::lock_guard<std::mutex> lock(readingMutex_);
            // Noted afresh on every read, because successive reads may come from different
            // threads; BlockRenderer starts each one with std::async.
            readingThread_ = pthread_self();
            reading_ = true;
        }
        const int64_t got = sf_readf_float(file_, interleaved, frames);
        const std::lock_guard<std::mutex> lock(readingMutex_);
        reading_ = false;
        return got;
    }
    // libsndfile repeats a read that a signal interrupts, so the file's descriptor is
    // first pointed at an empty file: the read repeated after the wake-up finds the end.
    void abandon() override {
        const std::lock_guard<std::mutex> lock(readingMutex_);
        const int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (empty >= 0) {
            // dup2 swaps the file behind the same descriptor number in one step, so libsndfile
            // goes on using fd_ unaware. A read that has set reading_ but not yet reached the
            // system call also meets the empty file. Later reads do too, as the original is never
            // put back.
            dup2(empty, fd_);
            close(empty);
        }
        // The reading thread must take this mutex to clear reading_, so it cannot leave read() and
        // exit while it is being signalled here.
        if (reading_) wakeBlockedThread(readingThread_);
    }

private:
    SNDFILE* file_ = nullptr;
    int fd_ = -1;
    AudioStreamInfo info_;
    std::mutex readingMutex_;  // held only around a read's start and end, never during it
    pthread_t readingThread_{};
    bool reading_ = false;
};

class SndfileWriter : public AudioWriter {
public:
    SndfileWriter(std::FILE* file, const std::string& displayPath, int format, int channels, int sampleRate,
                  bool writeBehind)
        : displayPath_(displayPath), format_(format), fd_(fileno(file)), writeBehind_(writeBehind) {
        SF_INFO sfInfo{};
        sfInfo.format = format;
        sfInfo.channels = channels;
        sfInfo.samplerate = sampleRate;
        // SF_FALSE leaves the descriptor open after sf_close, since it belongs to the caller's
        // FILE. Samples go straight to the descriptor, past that FILE's own buffer.
        file_ = sf_open_fd(fd_, SFM_WRITE, &sfInfo, SF_FALSE);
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
        // A length of 0 means up to the end of the file. The call starts writing dirty pages out
        // without waiting for them to finish, so it does not replace the final sync.
        if (writeBehind_) sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    bool keepsNonFinite() const override {
        // The format packs container and sample format into one integer; the mask keeps the
        // latter, so float WAV and float AIFF get the same answer.
        const int subtype = format_ & SF_FORMAT_SUBMASK;
        return subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    }
    void finish() override {
        const int status = sf_close(file_);
        // The handle is gone even when sf_close reports an error. Clearing it before the throw
        // keeps the destructor from closing it twice, and the message has to come from the status
        // number alone.
        file_ = nullptr;
        if (status != 0) throw HostError("cannot write '" + displayPath_ + "': " + sf_error_number(status));
    }

private:
    SNDFILE* file_ = nullptr;
    std::string displayPath_;
    int format_;
    int fd_;
    bool writeBehind_;
};

}  // namespace

std::unique_ptr<AudioReader> openAudioReader(const std::string& path, const AudioFileOptions& options) {
    if (options.rawRate != 0) throw UsageError("--rate is for raw files, which only the Windows build reads");
    return std::make_unique<SndfileReader>(path);
}

std::unique_ptr<AudioWriter> openAudioWriter(std::FILE* file, const std::string& displayPath,
                                             const AudioStreamInfo& input, int channels,
                                             const AudioFileOptions& options, bool syncedWhenComplete) {
    const int format = chooseOutputFormat(input, channels, options.format);
    return std::make_unique<SndfileWriter>(file, displayPath, format, channels, input.sampleRate,
                                           syncedWhenComplete);
}

int outputFileChannels(int pluginOutputs) { return pluginOutputs; }

AudioStreamInfo newFileFormat(int channels, int sampleRate, int64_t frames) {
    return {channels, sampleRate, frames, SF_FORMAT_WAV | SF_FORMAT_PCM_24};
}
