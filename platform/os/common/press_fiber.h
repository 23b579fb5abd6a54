// A press handled on a stack of its own. A control's drag is a loop inside its press
// handling; on its own stack the loop hands the thread back to the host at each idle
// step of the toolkit (yieldToHost) and carries on when the window is pumped again,
// so no host call waits for the button's release.
#pragma once

#include <exception>
#include <functional>

#include "platform/os/common/fiber_context.h"
#include "platform/os/common/pointer_events.h"
#include "platform/os/current_thread.h"

namespace os {

class PressFiber {
public:
    // The window whose press this is: its reads answer every button up once the
    // press is being ended.
    explicit PressFiber(PointerEventSource& window) : window(window) {}
    // Ends a press still under way.
    ~PressFiber();
    PressFiber(const PressFiber&) = delete;
    PressFiber& operator=(const PressFiber&) = delete;

    // Runs handle on a stack of its own until it yields or returns; an exception it
    // throws comes out here or from the resume that meets it. False, with nothing
    // run, when no stack could be had or a press is under way: the caller then
    // handles the press itself.
    bool start(std::function<void()> handle);
    // A press started here has not returned yet.
    bool active() const { return context != nullptr; }
    // Carries a yielded press on until it yields again or returns; nothing while it
    // runs, with no press under way, and on any thread but the one that started it
    // (its stack holds that thread's state).
    void resume();
    // Ends the press: from now on the reads answer every button up and the press no
    // longer yields, so its loops run to their end. A yielded press does so now, and
    // true comes back; from inside the press itself, false (it ends as it goes on).
    // True at once with no press under way; false on another thread than the press's.
    bool finish();

private:
    friend bool yieldToHost();
    static void entry(void* self);
    // False when the thread could not switch.
    bool switchIn();
    // Drops the stack of a press that returned and passes on its exception.
    void afterSwitch();

    PointerEventSource& window;
    std::function<void()> handle;
    FiberContext* context = nullptr;
    ThreadId thread = 0;  // the one that started the press
    // The events being handled inside the press, while it is switched out.
    HandledPointer* handledInside = nullptr;
    std::exception_ptr failure;
    bool running = false;
    bool returned = false;
    bool ending = false;
};

}  // namespace os
