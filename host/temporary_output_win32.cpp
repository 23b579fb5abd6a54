#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "host/host_error.h"
#include "host/temporary_output.h"

TemporaryOutput::TemporaryOutput(const std::string& finalPath) : finalPath_(finalPath) {
    // CREATE_NEW refuses a name that exists, so a file of someone else's is never reused.
    for (unsigned attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
        const std::string candidate = finalPath + ".partial-" + std::to_string(GetCurrentProcessId()) + "-" +
                                      std::to_string(attempt);
        const HANDLE handle = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            if (GetLastError() == ERROR_FILE_EXISTS) continue;
            break;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
        file_ = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
        if (file_ == nullptr) {
            if (fd >= 0) _close(fd); else CloseHandle(handle);
            DeleteFileA(candidate.c_str());
            break;
        }
        temporaryPath_ = candidate;
    }
    if (file_ == nullptr) throw HostError("cannot create '" + finalPath + "'");
}

TemporaryOutput::~TemporaryOutput() {
    if (file_ != nullptr) std::fclose(file_);
    if (!committed_) DeleteFileA(temporaryPath_.c_str());
}

void TemporaryOutput::commit() {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed || !MoveFileExA(temporaryPath_.c_str(), finalPath_.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw HostError("cannot write '" + finalPath_ + "'");
    committed_ = true;
}
