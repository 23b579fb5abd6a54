#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <vector>

#include "host/host_error.h"
#include "host/temporary_output.h"

namespace {

// Follows symbolic links to the file they end at, which need not exist yet: a link
// to a file still to be written is written through like any other.
std::string linkTarget(const std::string& path) {
    std::string current = path;
    // As many links as the system itself follows before it gives up.
    for (int hops = 0; hops < 40; ++hops) {
        std::vector<char> target(PATH_MAX + 1);
        const ssize_t length = readlink(current.c_str(), target.data(), PATH_MAX);
        if (length < 0) {
            if (errno == EINVAL || errno == ENOENT) return current;
            throw HostError("cannot write '" + path + "': " + std::strerror(errno));
        }
        std::string next(target.data(), static_cast<size_t>(length));
        const size_t slash = current.rfind('/');
        if (next.front() != '/' && slash != std::string::npos) next = current.substr(0, slash + 1) + next;
        current = next;
    }
    throw HostError("cannot write '" + path + "': " + std::strerror(ELOOP));
}

std::optional<struct stat> existingFile(const std::string& path, const std::string& finalPath) {
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) return status;
    if (errno == ENOENT) return std::nullopt;
    throw HostError("cannot write '" + finalPath + "': " + std::strerror(errno));
}

// Only root may give a file away, and anyone else's replacement is theirs already:
// a refusal changes nothing worth reporting.
void keepOwner(int fd, const struct stat& existing) {
    if (fchown(fd, existing.st_uid, existing.st_gid) != 0) errno = 0;
}

mode_t newFileMode() {
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

TemporaryOutput::TemporaryOutput(const std::string& finalPath)
    : finalPath_(finalPath), targetPath_(linkTarget(finalPath)) {
    const std::optional<struct stat> existing = existingFile(targetPath_, finalPath);
    if (existing && !S_ISREG(existing->st_mode)) {
        const int fd = open(targetPath_.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) throw HostError("cannot write '" + finalPath + "': " + std::strerror(errno));
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) {
            close(fd);
            throw HostError("cannot write '" + finalPath + "': " + std::strerror(errno));
        }
        return;
    }
    // Root may write any file; a file without write permission is still the user's
    // word that it is to stay as it is.
    if (existing && (access(targetPath_.c_str(), W_OK) != 0 || (existing->st_mode & 0222) == 0))
        throw HostError("cannot write '" + finalPath + "': it is read-only; it is left as it was");

    std::string pattern = targetPath_ + ".partial-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) throw HostError("cannot create '" + finalPath + "': " + std::strerror(errno));
    temporaryPath_ = name.data();
    replacesFile_ = existing.has_value();
    // mkstemp makes the file private; the result gets the permissions and, where
    // allowed, the owner of the file it replaces, or those of any new file.
    if (existing) {
        keepOwner(fd, *existing);
        fchmod(fd, existing->st_mode & 07777);
    } else {
        fchmod(fd, newFileMode());
    }
    file_ = fdopen(fd, "wb");
    if (file_ == nullptr) {
        close(fd);
        unlink(temporaryPath_.c_str());
        throw HostError("cannot create '" + finalPath + "': " + std::strerror(errno));
    }
}

TemporaryOutput::~TemporaryOutput() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_ && !temporaryPath_.empty()) unlink(temporaryPath_.c_str());
}

void TemporaryOutput::commit() {
    if (replacesFile_ && (std::fflush(file_) != 0 || fsync(fileno(file_)) != 0))
        throw HostError("cannot write '" + finalPath_ + "': " + std::strerror(errno));
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed) throw HostError("cannot write '" + finalPath_ + "': " + std::strerror(errno));
    if (!temporaryPath_.empty() && std::rename(temporaryPath_.c_str(), targetPath_.c_str()) != 0)
        throw HostError("cannot write '" + finalPath_ + "': " + std::strerror(errno));
    committed_ = true;
}
