/*
 * Implements the library wrapper with the Windows loader and turns its error codes into text that
 * fits on one line.
 */
#include <windows.h>

#include <filesystem>

#include "host/host_error.h"
#include "host/module_library.h"

namespace {

std::string describeError(DWORD code) {
    char text[512] = {};
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, length);
    // System messages usually end in a full stop and a line break, which would spoil the
    // single-line report. If nothing is left, or no message was found, the numeric code is used.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
        message.pop_back();
    if (message.empty()) message = "system error " + std::to_string(code);
    return message;
}

}  // namespace

ModuleLibrary::ModuleLibrary(const std::string& path) {
    const std::string absolute = std::filesystem::absolute(path).string();
    // The altered search path finds the plug-in's own dependencies beside it.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    handle_ = LoadLibraryExA(absolute.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Read before the error mode is restored, since a later system call may overwrite the code.
    // The mode itself keeps a failed load from stopping at a dialog box.
    const DWORD loadError = GetLastError();
    SetErrorMode(previousMode);
    if (handle_ == nullptr)
        throw HostError("cannot load '" + path + "' as a library: " + describeError(loadError));
}

ModuleLibrary::~ModuleLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

void* ModuleLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}
