#include <signal.h>

#include "host/stop_request.h"

namespace {

volatile sig_atomic_t gStopRequested = 0;

void onStopSignal(int) { gStopRequested = 1; }

}  // namespace

void installStopRequestHandler() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or an ended ssh session: the user is gone, the run stops alike.
    sigaction(SIGHUP, &action, nullptr);
}

bool stopRequested() { return gStopRequested != 0; }
