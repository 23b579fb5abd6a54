// warpfx_instance_memory MODULE [COUNT]: loads the plug-in module as a host does, makes
// COUNT instances (100 unless given) through its entry point without opening an editor,
// and prints the heap and resident memory they added, in all and per instance.
#include <dlfcn.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/vst2/aeffect.h"

namespace {

using EntryPoint = AEffect* (*)(audioMasterCallback);

intptr_t VST_CALL host(AEffect*, int32_t opcode, int32_t, intptr_t, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

size_t residentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return size_t(std::strtoull(line.c_str() + 6, nullptr, 10)) * 1024;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MODULE [COUNT]\n", argv[0]);
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 100;
    void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    auto entry = module ? reinterpret_cast<EntryPoint>(dlsym(module, "main")) : nullptr;
    if (entry == nullptr || count <= 0) {
        std::fprintf(stderr, "cannot load %s\n", argv[1]);
        return 1;
    }
    // The first instance pays for what the process keeps once; the others are measured.
    AEffect* first = entry(host);
    std::vector<AEffect*> effects;
    const size_t heapBefore = heapInUse();
    const size_t residentBefore = residentBytes();
    for (int i = 0; i < count; ++i) effects.push_back(entry(host));
    const size_t heap = heapInUse() - heapBefore;
    const size_t resident = residentBytes() - residentBefore;
    std::printf("%d instances: heap %zu bytes (%zu per instance), resident %zu bytes (%zu per instance)\n",
                count, heap, heap / size_t(count), resident, resident / size_t(count));
    effects.push_back(first);
    for (AEffect* effect : effects) {
        if (effect) effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    }
    dlclose(module);
    return 0;
}
