/*
 * Carries values across threads with one flag per record and one shared flag: post raises
 * updateDue last and take clears it first, so a value posted during the scan leaves an update due
 * for the next take.
 */
#include "editor/pending_values.h"

#include <algorithm>

PendingValues::PendingValues(const ControlSpec* records, int count)
    : records(std::make_unique<Record[]>(size_t(std::max(count, 0)))), count(std::max(count, 0)) {
    for (int i = 0; i < this->count; ++i) this->records[i].tag = records[i].tag;
}

void PendingValues::post(int32_t tag, float value) {
    for (int i = 0; i < count; ++i) {
        Record& record = records[i];
        if (record.tag != tag) continue;
        record.value.store(value, std::memory_order_relaxed);
        record.posted.store(true, std::memory_order_release);
    }
    updateDue.store(true, std::memory_order_release);
}

bool PendingValues::take() {
    const bool due = updateDue.exchange(false, std::memory_order_acquire);
    for (int i = 0; i < count; ++i) {
        Record& record = records[i];
        // With nothing due, posted is left untouched and taken still falls to false.
        record.taken = due && record.posted.exchange(false, std::memory_order_acquire);
    }
    return due;
}
