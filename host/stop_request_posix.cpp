#include <signal.h>

#include "host/stop_request.h"

namespace {

volatile sig_atomic_t gStopRequested = 0;

void onStopSignal(int) { gStopRequested = 1; }

// A signal the caller has set to be ignored stays ignored: that is how nohup, and a
// shell's background job, ask a program to outlive the terminal or its Ctrl+C.
void catchUnlessIgnored(int number, const struct sigaction& action) {
    struct sigaction previous {};
    if (sigaction(number, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) return;
    sigaction(number, &action, nullptr);
}

}  // namespace

void installStopRequestHandler() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    catchUnlessIgnored(SIGINT, action);
    catchUnlessIgnored(SIGTERM, action);
    // A closed terminal or an ended ssh session: the user is gone, the run stops alike.
    catchUnlessIgnored(SIGHUP, action);
}

bool stopRequested() { return gStopRequested != 0; }
