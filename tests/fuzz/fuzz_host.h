// The host side of the fuzz targets: a callback that answers like a plain host, and
// the headless system's pointer, buttons, keys, focus and clock scripted from the
// fuzzer's bytes around the window the host gives the editor.
#pragma once

#include <cstdint>

#include "platform/os/headless.h"
#include "platform/vst2/aeffect.h"
#include "tests/fuzz/fuzz_input.h"

namespace fuzz {

// What the callback answers for the version request; everything else answers 0.
void setHostVersion(intptr_t version);
intptr_t VST_CALL hostCallback(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                               void* ptr, float opt);

// Starts the headless system afresh with a host window of the editor's size for the
// editor to open into; a press on the editor's window runs its drag from the bytes.
// Wheel turns are as far as wheelDistance says.
class HeadlessDesk {
public:
    using ValueSource = float (*)(FuzzInput& in);
    HeadlessDesk(FuzzInput& in, ValueSource wheelDistance);
    ~HeadlessDesk();
    HeadlessDesk(const HeadlessDesk&) = delete;
    HeadlessDesk& operator=(const HeadlessDesk&) = delete;

    os::WindowHandle hostWindow() const { return host; }
    // A parent for an open request: mostly the host's window, sometimes another one
    // or none.
    os::WindowHandle chooseParent();
    // One change of the pointer, the buttons, the keys, the focus, the clock or the
    // next menu answer, or one press, tap or wheel turn on the editor's window.
    void act();

private:
    void press();
    int pressButtons();
    void dragStep();
    os::Point anyPoint();

    FuzzInput& in;
    ValueSource wheelDistance;
    os::WindowHandle host = nullptr;
    os::WindowHandle stranger = nullptr;
    int dragBudget = 0;
};

}  // namespace fuzz
