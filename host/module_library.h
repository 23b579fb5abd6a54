// A dynamic library opened by absolute path and kept open for the object's life.
#pragma once

#include <string>

class ModuleLibrary {
public:
    // Opens the library at path (made absolute first, so that the system's library
    // search never picks another file of the same name). Throws HostError.
    explicit ModuleLibrary(const std::string& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    // The address of an exported symbol, or null when the library has none of that name.
    void* symbol(const char* name) const;

private:
    void* handle_ = nullptr;
};
