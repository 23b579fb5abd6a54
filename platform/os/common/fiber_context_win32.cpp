// Fiber contexts on the system's fibers. The thread that enters is made a fiber for
// the length of the visit and made a thread again after it, unless it was a fiber
// already (a host's own), which it then stays.
#include <windows.h>

#include "platform/os/common/fiber_context.h"

namespace os {

namespace {

// Host callbacks (automation, begin and end edit) run on this stack too.
constexpr SIZE_T kStackReserve = SIZE_T(1) << 20;
constexpr SIZE_T kStackCommit = SIZE_T(64) << 10;

}  // namespace

struct FiberContext {
    void* fiber = nullptr;
    void* outside = nullptr;
    void (*entry)(void*) = nullptr;
    void* argument = nullptr;
};

namespace {

// The system reads the running fiber from the thread's record through a segment
// register, which GCC mistakes for an access to an empty array.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
void* runningFiber() { return GetCurrentFiber(); }
#pragma GCC diagnostic pop

VOID CALLBACK trampoline(LPVOID parameter) {
    auto* context = static_cast<FiberContext*>(parameter);
    context->entry(context->argument);
    // A fiber's function must never return (that would end the thread).
    for (;;) SwitchToFiber(context->outside);
}

}  // namespace

FiberContext* createFiberContext(void (*entry)(void*), void* argument) {
    auto* context = new FiberContext;
    context->entry = entry;
    context->argument = argument;
    context->fiber = CreateFiberEx(kStackCommit, kStackReserve, FIBER_FLAG_FLOAT_SWITCH, &trampoline, context);
    if (context->fiber == nullptr) {
        delete context;
        return nullptr;
    }
    return context;
}

void destroyFiberContext(FiberContext* context) {
    if (context == nullptr) return;
    DeleteFiber(context->fiber);
    delete context;
}

bool enterFiber(FiberContext* context) {
    const bool wasFiber = IsThreadAFiber() != FALSE;
    if (!wasFiber && ConvertThreadToFiberEx(nullptr, FIBER_FLAG_FLOAT_SWITCH) == nullptr) return false;
    context->outside = runningFiber();
    SwitchToFiber(context->fiber);
    if (!wasFiber) ConvertFiberToThread();
    return true;
}

void leaveFiber(FiberContext* context) { SwitchToFiber(context->outside); }

}  // namespace os
