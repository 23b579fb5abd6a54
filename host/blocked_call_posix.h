// Waking a thread from a blocking system call, such as a read from a pipe whose
// writer has gone quiet: the call returns EINTR, and the thread's code decides.
#pragma once

#include <pthread.h>

void wakeBlockedThread(pthread_t thread);
