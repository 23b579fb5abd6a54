#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "host/host_error.h"
#include "host/temporary_output.h"

TemporaryOutput::TemporaryOutput(const std::string& finalPath) : finalPath_(finalPath) {
    std::string pattern = finalPath + ".partial-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throw HostError("cannot create '" + finalPath + "': " + std::strerror(errno));
    temporaryPath_ = name.data();
    // mkstemp makes the file private; the result gets the permissions of any new file.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        close(fd);
        unlink(temporaryPath_.c_str());
        throw HostError("cannot create '" + finalPath + "': " + std::strerror(errno));
    }
}

TemporaryOutput::~TemporaryOutput() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_) unlink(temporaryPath_.c_str());
}

void TemporaryOutput::commit() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) throw HostError("cannot write '" + finalPath_ + "': " + std::strerror(errno));
    if (std::rename(temporaryPath_.c_str(), finalPath_.c_str()) != 0)
        throw HostError("cannot write '" + finalPath_ + "': " + std::strerror(errno));
    committed_ = true;
}
