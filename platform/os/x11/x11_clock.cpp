#include <time.h>

#include <cerrno>
#include <cstdint>

#include "platform/os/os.h"

namespace os {

uint32_t tickCount() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds, kept to 32 bits so that it wraps as the Windows counter does.
    return uint32_t(uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u);
}

void sleepMilliseconds(int milliseconds) {
    if (milliseconds <= 0) return;
    timespec wait{milliseconds / 1000, long(milliseconds % 1000) * 1000000L};
    // A signal cuts a sleep short; the rest is slept.
    while (nanosleep(&wait, &wait) == -1 && errno == EINTR) {
    }
}

}  // namespace os
