#include "host/blocked_call_posix.h"

#include <signal.h>

namespace {

// A signal nobody else here uses, ignored by default, so that a stray one harms
// nothing; its handler has only to exist, without SA_RESTART, to interrupt the call.
constexpr int kWakeSignal = SIGURG;

void onWake(int) {}

}  // namespace

void wakeBlockedThread(pthread_t thread) {
    static const bool installed = [] {
        struct sigaction action {};
        action.sa_handler = onWake;
        sigemptyset(&action.sa_mask);
        return sigaction(kWakeSignal, &action, nullptr) == 0;
    }();
    if (installed) pthread_kill(thread, kWakeSignal);
}
