// An output file written under a temporary name beside its final path and renamed
// into place only when complete, so that a failed or interrupted run never leaves a
// partial file under the name the user asked for.
#pragma once

#include <cstdio>
#include <string>

class TemporaryOutput {
public:
    // Creates a new, exclusively opened temporary file in the folder of finalPath.
    // Throws HostError.
    explicit TemporaryOutput(const std::string& finalPath);
    // Removes the temporary file unless commit succeeded.
    ~TemporaryOutput();
    TemporaryOutput(const TemporaryOutput&) = delete;
    TemporaryOutput& operator=(const TemporaryOutput&) = delete;

    std::FILE* file() const { return file_; }
    // Closes the file and renames it to the final path, replacing what was there.
    void commit();

private:
    std::string finalPath_;
    std::string temporaryPath_;
    std::FILE* file_ = nullptr;
    bool committed_ = false;
};
