// plughost render over random input files, through the plug-in module of this
// build: whatever the file holds, render either writes its output or stops with one
// of its own errors, and never crashes.
#include <dlfcn.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "host/render_command.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

using fuzz::FuzzInput;

// A folder of the run's own for the input and output files.
class Workspace {
public:
    Workspace() {
        std::string pattern = (std::filesystem::temp_directory_path() / "render-fuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
        folder = pattern;
    }
    ~Workspace() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string input() const { return (folder / "input").string(); }
    std::string output() const { return (folder / "output").string(); }

private:
    std::filesystem::path folder;
};

// Held for the whole run: each render's own load and unload then only count
// references, and the module's code stays where the coverage counters first saw it.
void keepPluginLoaded() {
    static void* const handle = dlopen(WARPFX_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) __builtin_trap();
}

std::vector<std::string> renderArguments(FuzzInput& in, const Workspace& workspace) {
    static constexpr const char* kBlocks[] = {"1", "7", "64", "512", "4096"};
    static constexpr const char* kFormats[] = {"wav", "aiff", "flac", "float"};
    std::vector<std::string> args = {WARPFX_MODULE_PATH, workspace.input(), workspace.output()};
    args.push_back("--block");
    args.push_back(in.flag() ? kBlocks[in.below(std::size(kBlocks))]
                             : std::to_string(1 + in.below(8192)));
    if (in.below(4) == 0) args.push_back("--accumulate");
    if (in.flag()) {
        args.push_back("--format");
        args.push_back(kFormats[in.below(std::size(kFormats))]);
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Workspace workspace;
    keepPluginLoaded();
    FuzzInput in(data, size);
    const std::vector<std::string> args = renderArguments(in, workspace);
    const std::vector<uint8_t> file = in.rest();
    std::ofstream(workspace.input(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    try {
        runRenderCommand(args);
    } catch (const HostError&) {
        // A file render cannot use is refused with a sentence for the user.
    }
    std::filesystem::remove(workspace.output());
    return 0;
}
