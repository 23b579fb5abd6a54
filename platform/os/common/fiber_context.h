// A stack of its own and the switches to and from it: ucontext on POSIX systems,
// the system's fibers on Windows. One context runs one entry function once.
#pragma once

namespace os {

struct FiberContext;

// Null when the system gives no stack.
FiberContext* createFiberContext(void (*entry)(void*), void* argument);
// Only for a context that is not running.
void destroyFiberContext(FiberContext* context);
// From outside: runs the context until it leaves or its entry returns. False when the
// thread could not switch at all; the context is then as it was.
bool enterFiber(FiberContext* context);
// From inside: back to where it was last entered; returns when entered again.
void leaveFiber(FiberContext* context);

}  // namespace os
