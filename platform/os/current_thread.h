// Which thread is running. Cheap and free of allocation and locks, so that the
// host's audio thread may ask too.
#pragma once

#include <cstdint>

namespace os {

using ThreadId = uintptr_t;

// Never 0, so 0 can stand for no thread.
ThreadId currentThreadId();

}  // namespace os
