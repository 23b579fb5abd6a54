// An output file written under a temporary name beside its final path and renamed
// into place only when complete, so that a failed or interrupted run never leaves a
// partial file under the name the user asked for.
//
// What is already at the path decides the rest, as a shell's redirection would: a
// symbolic link's target is the file written, and the link stays; a device or a pipe
// is written in place, since renaming over it would replace the device itself; a
// read-only file is refused and left as it is; a file replaced keeps its permissions.
#pragma once

#include <cstdio>
#include <string>

class TemporaryOutput {
public:
    // Creates a new, exclusively opened temporary file beside the file finalPath
    // names, or opens the device or pipe there. Throws HostError.
    explicit TemporaryOutput(const std::string& finalPath);
    // Removes the temporary file unless commit succeeded.
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    std::FILE* file() const { return file_; }
    // Whether a file already at the path is to be replaced: its content must then be
    // safe on disk before the new one takes its name, since a system crash between
    // the rename and the write-back would lose both. A new file loses nothing.
    bool replacesFile() const { return replacesFile_; }
    // Closes the file and renames it to the final path, replacing what was there.
    void commit();

private:
    std::string finalPath_;      // as the user named it, for messages
    std::string targetPath_;     // the file that is replaced: the end of any links
    std::string temporaryPath_;  // empty when writing in place
    std::FILE* file_ = nullptr;
    bool replacesFile_ = false;
    bool committed_ = false;
};
