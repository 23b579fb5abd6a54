// The LV2 tools and jalv are hosts built without our sanitizers: a sanitizer build's
// libraries need the sanitizer's runtime loaded into them first.
#pragma once

#include <string>

#include "tests/host/support/host_test_support.h"

namespace lv2test {

// Adds what a host that loads our libraries needs to options' environment.
inline void prepareForeignHost(hosttest::ProcessOptions& options)
{
    const std::string runtime = FOREIGN_HOST_PRELOAD;
    if (runtime.empty()) return;
    options.environment["LD_PRELOAD"] = runtime;
    // The hosts' own allocations are theirs to free; ours are checked in our tests.
    options.environment["ASAN_OPTIONS"] = "detect_leaks=0";
}

}  // namespace lv2test
