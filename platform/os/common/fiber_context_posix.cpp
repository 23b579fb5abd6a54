// Fiber contexts on ucontext, each with a stack of its own under a guard page. The
// sanitizers are told of every switch, as they must be to follow the stacks.
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "platform/os/common/fiber_context.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WARPFX_FIBERS_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define WARPFX_FIBERS_TSAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define WARPFX_FIBERS_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define WARPFX_FIBERS_TSAN 1
#endif
#ifdef WARPFX_FIBERS_ASAN
#include <sanitizer/common_interface_defs.h>
#endif
#ifdef WARPFX_FIBERS_TSAN
#include <sanitizer/tsan_interface.h>
#endif

namespace os {

namespace {

// Host callbacks (automation, begin and end edit) run on this stack too, and a host
// may answer them deep inside its own toolkit: as much as a Linux main thread has.
// Only the pages a press touches are ever backed by memory.
constexpr size_t kStackBytes = size_t(8) << 20;

}  // namespace

struct FiberContext {
    ucontext_t fiber{};
    ucontext_t outside{};
    void* mapping = nullptr;
    size_t mappingBytes = 0;
    void (*entry)(void*) = nullptr;
    void* argument = nullptr;
    // The stack that entered us last, for the address sanitizer.
    const void* outsideBottom = nullptr;
    size_t outsideBytes = 0;
    void* tsanFiber = nullptr;
    void* tsanOutside = nullptr;

    char* stackBottom() const { return static_cast<char*>(mapping) + pageBytes(); }
    static size_t pageBytes() { return size_t(sysconf(_SC_PAGESIZE)); }
};

namespace {

void beginSwitch([[maybe_unused]] void** fakeStack, [[maybe_unused]] const void* bottom,
                 [[maybe_unused]] size_t bytes) {
#ifdef WARPFX_FIBERS_ASAN
    __sanitizer_start_switch_fiber(fakeStack, bottom, bytes);
#endif
}

void endSwitch([[maybe_unused]] void* fakeStack, [[maybe_unused]] const void** bottom,
               [[maybe_unused]] size_t* bytes) {
#ifdef WARPFX_FIBERS_ASAN
    __sanitizer_finish_switch_fiber(fakeStack, bottom, bytes);
#endif
}

// Never returns: the last switch away is made here, not through uc_link, so that
// nothing of this function runs once the sanitizers were told of the switch (the
// thread sanitizer would take its exit for one of the stack it went back to).
void trampoline(unsigned high, unsigned low) {
    auto* context = reinterpret_cast<FiberContext*>((uintptr_t(high) << 32) | uintptr_t(low));
    endSwitch(nullptr, &context->outsideBottom, &context->outsideBytes);
    context->entry(context->argument);
    // This stack is not entered again.
    beginSwitch(nullptr, context->outsideBottom, context->outsideBytes);
#ifdef WARPFX_FIBERS_TSAN
    __tsan_switch_to_fiber(context->tsanOutside, 0);
#endif
    setcontext(&context->outside);
}

}  // namespace

FiberContext* createFiberContext(void (*entry)(void*), void* argument) {
    auto* context = new FiberContext;
    context->entry = entry;
    context->argument = argument;
    context->mappingBytes = kStackBytes + FiberContext::pageBytes();
    context->mapping =
        mmap(nullptr, context->mappingBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (context->mapping == MAP_FAILED || getcontext(&context->fiber) != 0) {
        if (context->mapping != MAP_FAILED) munmap(context->mapping, context->mappingBytes);
        delete context;
        return nullptr;
    }
    // An overflow stops at the guard page instead of writing over other memory.
    mprotect(context->mapping, FiberContext::pageBytes(), PROT_NONE);
    context->fiber.uc_stack.ss_sp = context->stackBottom();
    context->fiber.uc_stack.ss_size = kStackBytes;
    context->fiber.uc_link = nullptr;
    const auto address = reinterpret_cast<uintptr_t>(context);
    makecontext(&context->fiber, reinterpret_cast<void (*)()>(&trampoline), 2, unsigned(address >> 32),
                unsigned(address & 0xFFFFFFFFu));
#ifdef WARPFX_FIBERS_TSAN
    context->tsanFiber = __tsan_create_fiber(0);
#endif
    return context;
}

void destroyFiberContext(FiberContext* context) {
    if (context == nullptr) return;
#ifdef WARPFX_FIBERS_TSAN
    __tsan_destroy_fiber(context->tsanFiber);
#endif
    munmap(context->mapping, context->mappingBytes);
    delete context;
}

bool enterFiber(FiberContext* context) {
    void* fakeStack = nullptr;
    beginSwitch(&fakeStack, context->stackBottom(), kStackBytes);
#ifdef WARPFX_FIBERS_TSAN
    context->tsanOutside = __tsan_get_current_fiber();
    __tsan_switch_to_fiber(context->tsanFiber, 0);
#endif
    const bool switched = swapcontext(&context->outside, &context->fiber) == 0;
    endSwitch(fakeStack, nullptr, nullptr);
    return switched;
}

void leaveFiber(FiberContext* context) {
    void* fakeStack = nullptr;
    beginSwitch(&fakeStack, context->outsideBottom, context->outsideBytes);
#ifdef WARPFX_FIBERS_TSAN
    __tsan_switch_to_fiber(context->tsanOutside, 0);
#endif
    swapcontext(&context->fiber, &context->outside);
    endSwitch(fakeStack, &context->outsideBottom, &context->outsideBytes);
}

}  // namespace os
