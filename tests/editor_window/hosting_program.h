// A host of the test's own, in this process: warpfx.so loaded through its entry point
// alone, its editor on windows of a connection of the host's own, idled by hand.
// It stands for hosts that nest, move and destroy their windows as real ones do.
#pragma once

// GoogleTest before Xlib: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vst2/aeffect.h"

namespace hosting {

// One automate callback: the parameter and its new value.
struct Automation {
    int index = 0;
    float value = 0;
};

class HostedEffect {
public:
    // Loads the plug-in and opens the effect; ok() says whether both worked.
    explicit HostedEffect(const std::string& pluginPath);
    // Closes the effect and unloads the plug-in, as hosts do after a scan or when the
    // user removes it.
    ~HostedEffect();
    HostedEffect(const HostedEffect&) = delete;
    HostedEffect& operator=(const HostedEffect&) = delete;

    bool ok() const { return effect != nullptr; }
    std::string failure() const { return why; }
    intptr_t dispatch(int32_t opcode, int32_t index = 0, intptr_t value = 0, void* ptr = nullptr);
    intptr_t openEditor(Window parent) { return dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(parent)); }
    void idle() { dispatch(effEditIdle); }
    float parameter(int index) const { return effect->getParameter(effect, index); }

    const std::vector<Automation>& automations() const { return automated; }
    // Runs inside the plug-in's calls to the host's idle (as a drag loop makes them).
    std::function<void()> onHostIdle;

private:
    static intptr_t VST_CALL callback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                                      float opt);

    void* library = nullptr;
    AEffect* effect = nullptr;
    std::string why;
    std::vector<Automation> automated;
};

// Idles the editor about every 10 ms until the condition holds, for at most ten seconds.
bool idleUntil(HostedEffect& host, const std::function<bool()>& condition);
void idleFor(HostedEffect& host, int milliseconds);

// A mapped window on the host's connection; waits until the server shows it.
Window makeWindow(Display* display, Window parent, int x, int y, int width, int height);

void xdotool(const std::string& arguments);

}  // namespace hosting
