// Errors on our own connection: noted by the connection itself, so that the
// process-wide error handler, which belongs to the host, is never swapped.
#include <atomic>

#include "platform/os/x11/x11_display.h"

// The extension writer's interface: a connection's own conversion of each error code,
// which may end an error's processing before any error handler hears of it.
#include <X11/Xlibint.h>

namespace os::x11 {

namespace {

// The serial number of the last request on our connection that failed.
std::atomic<unsigned long> lastFailedRequest{0};

Bool noteError(Display*, XErrorEvent* error, xError*) {
    unsigned long seen = lastFailedRequest.load();
    while (error->serial > seen && !lastFailedRequest.compare_exchange_weak(seen, error->serial)) {
    }
    return False;
}

}  // namespace

void keepErrors(Display* display) {
    lastFailedRequest.store(0);
    for (int code = 1; code < 256; ++code) XESetWireToError(display, code, &noteError);
}

RequestCheck::RequestCheck(Display* d) : display(d), firstRequest(NextRequest(d)) {}

bool RequestCheck::failed() const {
    XSync(display, False);
    return lastFailedRequest.load() >= firstRequest;
}

}  // namespace os::x11
