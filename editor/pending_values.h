// Parameter values on their way to the editor's thread. Whichever thread changes a
// parameter posts its value here; only the editor's thread gives values to controls,
// so a host's audio or automation thread never reaches a control, the frame or a
// window, and nothing is locked.
#pragma once

#include <atomic>
#include <cstdint>

#include "editor/control_layout.h"

class PendingValues {
public:
    // What take answers: bit i for record i, and this bit whenever anything was posted.
    static constexpr uint32_t kUpdateDue = 1u << kControlCount;

    // The tags of the layout's records, fixed for the editor's life.
    PendingValues(const ControlSpec* records, int count);

    // Any thread: the value becomes the latest for every record with this tag, and an
    // update is due even when no record has it.
    void post(int32_t tag, float value);
    // The editor's thread: what was posted since the last take, and forgets it.
    uint32_t take();
    // The latest value posted for the record.
    float value(int record) const { return values[record].load(std::memory_order_relaxed); }

private:
    int32_t tags[kControlCount] = {};
    int count;
    std::atomic<float> values[kControlCount] = {};
    // Raised with release after the values are stored, taken with acquire before
    // they are read: a value posted during a take waits for the next one.
    std::atomic<uint32_t> posted{0};

    static_assert(std::atomic<float>::is_always_lock_free);
    static_assert(std::atomic<uint32_t>::is_always_lock_free);
};
