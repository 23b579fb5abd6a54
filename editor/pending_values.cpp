#include "editor/pending_values.h"

#include <algorithm>

PendingValues::PendingValues(const ControlSpec* records, int count)
    : count(std::clamp(count, 0, kControlCount)) {
    for (int i = 0; i < this->count; ++i) tags[i] = records[i].tag;
}

void PendingValues::post(int32_t tag, float value) {
    uint32_t records = kUpdateDue;
    for (int i = 0; i < count; ++i) {
        if (tags[i] != tag) continue;
        values[i].store(value, std::memory_order_relaxed);
        records |= 1u << i;
    }
    posted.fetch_or(records, std::memory_order_release);
}

uint32_t PendingValues::take() { return posted.exchange(0, std::memory_order_acquire); }
