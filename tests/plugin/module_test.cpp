// The built plug-in module, loaded as a host loads it: by file, through its one
// exported symbol, and driven only through the record it hands out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include "tests/plugin/fake_host.h"
#include "tests/plugin/program_switch_race.h"
#include "tests/plugin/test_signal.h"

namespace {

// Holds the module for its own lifetime. Whatever comes from the module must be gone before this
// object is, so the tests declare it ahead of the effect and reverse destruction order does the
// rest.
class LoadedModule {
public:
    LoadedModule()
    {
#if defined(_WIN32)
        handle = LoadLibraryA(WARPFX_MODULE_NAME);
#else
        // RTLD_NOW makes an unresolved symbol fail here and not at its first call; RTLD_LOCAL
        // keeps the module's symbols from being used by later loaded libraries.
        handle = dlopen(WARPFX_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
#endif
    }
    ~LoadedModule()
    {
        if (handle != nullptr) {
#if defined(_WIN32)
            FreeLibrary(static_cast<HMODULE>(handle));
#else
            dlclose(handle);
#endif
        }
    }
    bool loaded() const { return handle != nullptr; }
    // Gives null for a name that is not exported. Check loaded() first: with glibc, dlsym on a
    // null handle searches the running program instead of failing.
    VstPluginMainProc entryPoint(const char* name) const
    {
#if defined(_WIN32)
        return reinterpret_cast<VstPluginMainProc>(
            reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name)));
#else
        return reinterpret_cast<VstPluginMainProc>(dlsym(handle, name));
#endif
    }

private:
    void* handle = nullptr;
};

TEST(Module, LoadsThroughMainAndProcesses)
{
    LoadedModule module;
    ASSERT_TRUE(module.loaded()) << "cannot load the built plug-in";
    VstPluginMainProc pluginMain = module.entryPoint("main");
    ASSERT_NE(pluginMain, nullptr);
    EXPECT_EQ(module.entryPoint("warpfxMain"), nullptr) << "only main is exported";

    resetFakeHost();
    // A host that reports version 0 must get no effect. The reset afterwards restores the usual
    // answer for the real load.
    fakeHost().versionAnswer = 0;
    EXPECT_EQ(pluginMain(fakeHostCallback), nullptr);

    resetFakeHost();
    HostedEffect effect(pluginMain(fakeHostCallback));
    ASSERT_NE(effect.get(), nullptr) << "the effect or its editor could not be created";
    const AEffect* record = effect.get();
    EXPECT_EQ(record->magic, kEffectMagic);
    // The constant does not fit a signed 32-bit integer, so the field is compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(record->uniqueID), 0xB96B767Au);
    // Compared for equality, so an extra flag fails as surely as a missing one.
    EXPECT_EQ(record->flags, effFlagsHasEditor | effFlagsCanMono | effFlagsCanReplacing);
    EXPECT_EQ(effect.text(effGetEffectName), "Effect");
    // The padding to eight characters is part of the expected text.
    EXPECT_EQ(effect.text(effGetParamName, 0), " Warp   ");
    EXPECT_EQ(effect.text(effGetParamDisplay, 0), "0.20000");

    ERect* rect = nullptr;
    ASSERT_EQ(effect.dispatch(effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 320);
    EXPECT_EQ(rect->bottom - rect->top, 255);
    effect.dispatch(effEditIdle);  // closed: must do nothing

    // Rate and block size are set before processing is switched on.
    effect.dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
    effect.dispatch(effSetBlockSize, 0, 512);
    effect.dispatch(effMainsChanged, 0, 1);
    StereoBuffer in = makeTestSignal(4096);
    StereoBuffer out(4096);
    float peak = 0.0f;
    // Eight blocks of 512 frames, matching the announced block size.
    for (size_t start = 0; start < 4096; start += 512) {
        effect.processReplacing(in.left.data() + start, in.right.data() + start,
                                out.left.data() + start, out.right.data() + start, 512);
    }
    for (size_t i = 0; i < 4096; ++i) {
        // Needed before the peak is taken: std::max(peak, NaN) returns peak, so a NaN would
        // otherwise go unnoticed.
        ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i]));
        peak = std::max(peak, std::fabs(out.left[i]));
    }
    // Shows that the left output is not silence.
    EXPECT_GT(peak, 0.01f);
    effect.dispatch(effMainsChanged, 0, 0);
}

// Through the shipped module's record, under wine for the Windows builds: their
// threads and atomics are the ones the hosts' switches race on.
TEST(Module, ProgramSwitchesFromTwoThreadsKeepEachProgramsValues)
{
    LoadedModule module;
    ASSERT_TRUE(module.loaded()) << "cannot load the built plug-in";
    resetFakeHost();
    // Declared after module, so it is destroyed while the module's code is still loaded.
    HostedEffect effect(module.entryPoint("main")(fakeHostCallback));
    ASSERT_NE(effect.get(), nullptr);
    expectProgramSwitchesFromTwoThreadsKeepEachProgramsValues(effect);
}

}  // namespace
