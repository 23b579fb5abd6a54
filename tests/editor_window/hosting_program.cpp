/*
 * Loads a plug-in library, gets an effect from its exported main function and drives it through
 * the effect's dispatcher. Calls go out through dispatch and come back through the static
 * callback, which finds its object again by the effect's user pointer. No thread idles the editor
 * in the background, so it gets idle calls only while a caller makes them, directly or through the
 * two loops here.
 */
#include "tests/editor_window/hosting_program.h"

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace hosting {

namespace {

// The plug-in asks for nothing else of its host.
constexpr intptr_t kHostVersion = 2400;

bool viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    // IsViewable also needs every ancestor mapped, so a mapped child of an unmapped parent does
    // not count.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

}  // namespace

HostedEffect::HostedEffect(const std::string& pluginPath) {
    library = dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        why = dlerror();
        return;
    }
    auto entry = reinterpret_cast<VstPluginMainProc>(dlsym(library, "main"));
    // The plug-in may call back from inside this call, before user is set; callback then has no
    // object and can still answer the version.
    effect = entry ? entry(&HostedEffect::callback) : nullptr;
    if (effect == nullptr) {
        why = "the plug-in's entry point gave no effect";
        return;
    }
    effect->user = this;
    dispatch(effOpen);
}

HostedEffect::~HostedEffect() {
    // The effect's code lives in the library, so it must close before dlclose.
    if (effect) dispatch(effClose);
    if (library) dlclose(library);
}

// Needs a loaded effect: check ok() first, as effect is dereferenced unchecked.
intptr_t HostedEffect::dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr) {
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
}

intptr_t VST_CALL HostedEffect::callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t, void*,
                                         float opt) {
    auto* self = effect ? static_cast<HostedEffect*>(effect->user) : nullptr;
    switch (opcode) {
        case audioMasterVersion:
            return kHostVersion;
        case audioMasterAutomate:
            if (self) self->automated.push_back({index, opt});
            return 0;
        case audioMasterIdle:
            if (self && self->onHostIdle) self->onHostIdle();
            return 0;
        default:
            return 0;
    }
}

bool idleUntil(HostedEffect& host, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the deadline, so one that already holds returns true without
    // an idle call.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        host.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void idleFor(HostedEffect& host, int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        host.idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Window makeWindow(Display* display, Window parent, int x, int y, int width, int height) {
    const Window window = XCreateSimpleWindow(display, parent, x, y, unsigned(width), unsigned(height), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    // Gives up after 1000 waits of 5 ms, about five seconds, and returns the window either way.
    for (int i = 0; i < 1000 && !viewable(display, window); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return window;
}

void xdotool(const std::string& arguments) {
    // Blocks until the command ends, with no idling by this thread meanwhile. A failed assertion
    // leaves only this function; the caller carries on.
    ASSERT_EQ(std::system((std::string(XDOTOOL) + " " + arguments).c_str()), 0) << arguments;
}

}  // namespace hosting
