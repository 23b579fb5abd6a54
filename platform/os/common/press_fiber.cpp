#include "platform/os/common/press_fiber.h"

#include <utility>

#include "platform/os/os.h"

namespace os {

namespace {

// The press whose stack this thread runs on now.
thread_local PressFiber* runningHere = nullptr;

}  // namespace

PressFiber::~PressFiber() {
    // Its window makes sure that no press is running when it goes (a frame closed
    // from inside its press lives until the press is over); a press left on another
    // thread keeps its stack, never to be entered again.
    finish();
}

bool PressFiber::start(std::function<void()> work) {
    if (context != nullptr) return false;
    context = createFiberContext(&PressFiber::entry, this);
    if (context == nullptr) return false;
    handle = std::move(work);
    thread = currentThreadId();
    returned = false;
    ending = false;
    handledInside = nullptr;
    if (!switchIn()) {
        destroyFiberContext(context);
        context = nullptr;
        handle = nullptr;
        return false;
    }
    afterSwitch();
    return true;
}

void PressFiber::resume() {
    if (context == nullptr || running || thread != currentThreadId()) return;
    // A thread that cannot switch now leaves the press for the next pump.
    if (switchIn()) afterSwitch();
}

bool PressFiber::finish() {
    if (context == nullptr) return true;
    if (thread != currentThreadId()) return false;
    ending = true;
    if (running) {
        HandledPointer::forgetSource(window);
        return false;
    }
    try {
        while (context != nullptr && switchIn()) afterSwitch();
    } catch (...) {
        // Nobody is left to tell: the window is going.
    }
    return context == nullptr;
}

bool PressFiber::switchIn() {
    HandledPointer* outside = HandledPointer::exchangeCurrent(handledInside);
    PressFiber* outer = std::exchange(runningHere, this);
    running = true;
    const bool entered = enterFiber(context);
    running = false;
    runningHere = outer;
    handledInside = HandledPointer::exchangeCurrent(outside);
    return entered;
}

void PressFiber::afterSwitch() {
    if (!returned) return;
    destroyFiberContext(context);
    context = nullptr;
    handle = nullptr;
    if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
}

void PressFiber::entry(void* self) {
    auto* fiber = static_cast<PressFiber*>(self);
    try {
        fiber->handle();
    } catch (...) {
        fiber->failure = std::current_exception();
    }
    fiber->returned = true;
}

bool yieldToHost() {
    PressFiber* fiber = runningHere;
    if (fiber == nullptr) return false;
    if (!fiber->ending) leaveFiber(fiber->context);
    if (fiber->ending) HandledPointer::forgetSource(fiber->window);
    return true;
}

}  // namespace os
