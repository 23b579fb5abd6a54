/*
 * Implements the library wrapper with the dlopen family.
 */
#include <dlfcn.h>

#include <filesystem>

#include "host/host_error.h"
#include "host/module_library.h"

ModuleLibrary::ModuleLibrary(const std::string& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    // RTLD_NOW makes an unresolved symbol fail here, with a reason to report, and RTLD_LOCAL keeps
    // the plug-in's symbols from satisfying libraries loaded later.
    handle_ = dlopen(absolute.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* reason = dlerror();
        throw HostError("cannot load '" + path + "' as a library: " + (reason ? reason : "unknown error"));
    }
}

ModuleLibrary::~ModuleLibrary() { dlclose(handle_); }

void* ModuleLibrary::symbol(const char* name) const { return dlsym(handle_, name); }
