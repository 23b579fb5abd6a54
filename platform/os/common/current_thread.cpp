// The standard library's thread id is no use here: on Windows it sets up a record,
// with a lock and an allocation, the first time a thread the library did not start
// asks, which is how every host's audio thread would meet it.
#include "platform/os/current_thread.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#endif

namespace os {

ThreadId currentThreadId() {
#if defined(_WIN32)
    return ThreadId(GetCurrentThreadId());
#else
    return ThreadId(pthread_self());
#endif
}

}  // namespace os
