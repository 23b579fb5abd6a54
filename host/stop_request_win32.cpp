/*
 * Turns console control events into a flag to poll, atomic because Windows runs the handler on a
 * separate thread.
 */
#include <windows.h>

#include <atomic>

#include "host/stop_request.h"

namespace {

std::atomic<bool> gStopRequested{false};

BOOL WINAPI onConsoleControl(DWORD) {
    gStopRequested = true;
    return TRUE;
}

}  // namespace

void installStopRequestHandler() { SetConsoleCtrlHandler(onConsoleControl, TRUE); }

bool stopRequested() { return gStopRequested; }
