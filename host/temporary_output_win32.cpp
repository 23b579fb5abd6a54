#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "host/host_error.h"
#include "host/temporary_output.h"

namespace {

std::FILE* streamFor(HANDLE handle) {
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
    if (file == nullptr) {
        if (fd >= 0) _close(fd); else CloseHandle(handle);
    }
    return file;
}

// A device (NUL, a console, a serial port) or a named pipe that is already there,
// opened for writing in place; null for a file on a disk and for a name that is free.
HANDLE openedDevice(const std::string& path) {
    const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return nullptr;
    if (GetFileType(handle) != FILE_TYPE_DISK) return handle;
    CloseHandle(handle);
    return nullptr;
}

// The file an existing name ends at, through any symbolic links, so that the link
// stays and its target is what is replaced; a free name is its own target.
std::string linkTarget(const std::string& path) {
    const HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return path;
    char target[MAX_PATH * 4];
    const DWORD length = GetFinalPathNameByHandleA(handle, target, sizeof target, FILE_NAME_NORMALIZED);
    CloseHandle(handle);
    return length > 0 && length < sizeof target ? std::string(target, length) : path;
}

}  // namespace

TemporaryOutput::TemporaryOutput(const std::string& finalPath) : finalPath_(finalPath) {
    if (const HANDLE device = openedDevice(finalPath)) {
        file_ = streamFor(device);
        if (file_ == nullptr) throw HostError("cannot write '" + finalPath + "'");
        return;
    }
    targetPath_ = linkTarget(finalPath);
    const DWORD attributes = GetFileAttributesA(targetPath_.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        throw HostError("cannot write '" + finalPath + "': it is read-only; it is left as it was");
    // CREATE_NEW refuses a name that exists, so a file of someone else's is never reused.
    for (unsigned attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
        const std::string candidate = targetPath_ + ".partial-" + std::to_string(GetCurrentProcessId()) + "-" +
                                      std::to_string(attempt);
        const HANDLE handle = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            break;
        }
        file_ = streamFor(handle);
        if (file_ == nullptr) {
            DeleteFileA(candidate.c_str());
            break;
        }
        temporaryPath_ = candidate;
    }
    replacesFile_ = attributes != INVALID_FILE_ATTRIBUTES;
    if (file_ == nullptr) throw HostError("cannot create '" + finalPath + "'");
}

TemporaryOutput::~TemporaryOutput() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_ && !temporaryPath_.empty()) DeleteFileA(temporaryPath_.c_str());
}

// A file replaced keeps its attributes and its access control list, which the
// temporary file, made fresh, does not have.
bool replaceOrMove(const std::string& replacement, const std::string& target) {
    if (ReplaceFileA(target.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr)) return true;
    return GetLastError() == ERROR_FILE_NOT_FOUND && MoveFileExA(replacement.c_str(), target.c_str(), 0);
}

void TemporaryOutput::commit() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed || (!temporaryPath_.empty() && !replaceOrMove(temporaryPath_, targetPath_)))
        throw HostError("cannot write '" + finalPath_ + "'");
    committed_ = true;
}
