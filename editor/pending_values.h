// Parameter values on their way to the editor's thread. Whichever thread changes a
// parameter posts its value here; only the editor's thread gives values to controls,
// so a host's audio or automation thread never reaches a control, the frame or a
// window, and nothing is locked or allocated after construction.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "editor/control_spec.h"

class PendingValues {
public:
    // The tags of the layout's records, fixed for the editor's life; a layout of any
    // length.
    PendingValues(const ControlSpec* records, int count);

    // Any thread: the value becomes the latest for every record with this tag, and an
    // update is due even when no record has it.
    void post(int32_t tag, float value);
    // The editor's thread: whether anything was posted since the last take, and
    // forgets it. Records posted since then answer true to taken until the next take.
    bool take();
    bool taken(int record) const { return records[record].taken; }
    // The latest value posted for the record.
    float value(int record) const {
        return records[record].value.load(std::memory_order_relaxed);
    }

private:
    struct Record {
        int32_t tag = 0;
        std::atomic<float> value{0.0f};
        // Raised with release after the value is stored, taken with acquire before
        // it is read: a value posted during a take is read now or at the next take.
        std::atomic<bool> posted{false};
        bool taken = false;  // the editor's thread only
    };

    std::unique_ptr<Record[]> records;
    int count;
    std::atomic<bool> updateDue{false};

    static_assert(std::atomic<float>::is_always_lock_free);
    static_assert(std::atomic<bool>::is_always_lock_free);
};
