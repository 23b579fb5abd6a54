// Reading and writing the audio files that render processes. Natively these are
// WAV, AIFF and FLAC files through libsndfile; the Windows build, which exists to
// run tests under wine, reads and writes raw interleaved 32-bit float stereo.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "host/host_error.h"

struct AudioStreamInfo {
    int channels = 0;
    int sampleRate = 0;
    int64_t frames = 0;
    // The file's container and sample format, carried from the input to the output.
    int format = 0;
    // Whether a read that ends before frames means the file is cut short. A pipe's
    // header often holds a placeholder length, so a stream simply ends where it ends.
    bool framesPromised = true;
};

struct AudioFileOptions {
    std::string format;   // --format; empty keeps the input's
    double rawRate = 0;   // --rate, raw files only; 0 means the default
};

class AudioReader {
public:
    virtual ~AudioReader() = default;
    virtual const AudioStreamInfo& info() const = 0;
    // Reads up to frames interleaved frames; returns how many were read.
    virtual int64_t read(float* interleaved, int64_t frames) = 0;
    // Called from another thread: ends a read that waits for data which may never
    // come (a pipe whose writer has gone quiet), and every read after it, as at the
    // end of the file.
    virtual void abandon() = 0;
};

class AudioWriter {
public:
    virtual ~AudioWriter() = default;
    virtual void write(const float* interleaved, int64_t frames) = 0;
    // Whether the file holds NaN and infinity as they are (float formats) rather than
    // as some integer that would pass for a real sample.
    virtual bool keepsNonFinite() const = 0;
    // Completes the file; throws HostError when it could not be written in full.
    virtual void finish() = 0;
};

// Throws HostError for a missing or unreadable file and UsageError for options
// this build does not offer.
std::unique_ptr<AudioReader> openAudioReader(const std::string& path, const AudioFileOptions& options);
// Writes into an open file (a temporary beside the output); displayPath names it in
// errors. A file that is to be synced when complete (it replaces one) has the disk
// started on each write, so that the sync waits for little more than the last one.
std::unique_ptr<AudioWriter> openAudioWriter(std::FILE* file, const std::string& displayPath,
                                             const AudioStreamInfo& input, int channels,
                                             const AudioFileOptions& options, bool syncedWhenComplete);
// The format of a new file that no input decides: 24-bit WAV natively, raw float
// on the Windows build.
AudioStreamInfo newFileFormat(int channels, int sampleRate, int64_t frames);
// How many channels the output file has for a plug-in with this many outputs.
int outputFileChannels(int pluginOutputs);

// An input that ends before the frames its header announces: a copy or a download
// cut short, which must not pass for a shorter whole file.
inline HostError truncatedInputError(const std::string& path, int64_t read, int64_t announced) {
    return HostError("cannot read '" + path + "': it is cut short; only " + std::to_string(read) + " of the " +
                     std::to_string(announced) + " frames it announces could be read");
}

// One paragraph for --help about the files this build reads and writes.
extern const char* const kAudioFileHelp;
