/*
 * Supplies the editor loop with parameter changes from two sources. Option texts are parsed once
 * into a list sorted by time, which the loop walks with an index. Standard input is read by a
 * detached thread that appends to a locked queue, and the loop empties that queue with take() on
 * each pass.
 */
#include "host/editor_parameter_changes.h"

#include <algorithm>
#include <iostream>
#include <mutex>
#include <thread>
#include <utility>

#include "host/host_error.h"
#include "host/number_parsing.h"
#include "host/parameter_assignment.h"
#include "host/text_format.h"

namespace {

// The longest wait a change may name: an hour, as for --after.
constexpr int64_t kLatestChangeMs = 3600000;

}  // namespace

std::vector<TimedParameterChange> parseTimedParameterChanges(const PluginInstance& plugin,
                                                             const std::vector<std::string>& texts) {
    std::vector<TimedParameterChange> changes;
    for (const std::string& text : texts) {
        // The first colon ends the time, so a parameter name may contain colons itself:
        // "250:Gain=0.5" splits into "250" and "Gain=0.5".
        const size_t colon = text.find(':');
        if (colon == std::string::npos)
            throw UsageError("expected MS:NAME_OR_INDEX=VALUE for --set, got " + quoted(text));
        const std::string timeText = text.substr(0, colon);
        const auto at = parseInteger(timeText);
        if (!at || *at < 0 || *at > kLatestChangeMs)
            throw UsageError(formatted("bad --set time %s: expected milliseconds from 0 to %lld",
                                       quoted(timeText).c_str(), static_cast<long long>(kLatestChangeMs)));
        const ParameterAssignment assignment = parseParameterAssignment(plugin, text.substr(colon + 1));
        changes.push_back({std::chrono::milliseconds(*at), assignment.index, assignment.value});
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TimedParameterChange& a, const TimedParameterChange& b) { return a.at < b.at; });
    return changes;
}

// Owned jointly by the object and its thread; the mutex guards each access to the lines.
struct StandardInputLines::Shared {
    std::mutex mutex;
    std::vector<std::string> lines;
};

StandardInputLines::StandardInputLines() : shared(std::make_shared<Shared>()) {
    // The thread captures its own shared pointer rather than this object, so the queue stays valid
    // when the object is destroyed while a read is still waiting.
    std::thread([state = shared] {
        std::string line;
        while (std::getline(std::cin, line)) {
            // Lines from Windows tools end in a carriage return as well.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            // Locked after the blocking read, never during it; otherwise take() would wait for the
            // next line.
            const std::lock_guard<std::mutex> lock(state->mutex);
            state->lines.push_back(line);
        }
    }).detach();
}

std::vector<std::string> StandardInputLines::take() {
    const std::lock_guard<std::mutex> lock(shared->mutex);
    // Leaves an empty queue behind, so each line is handed out once; with nothing new the result
    // is empty.
    return std::exchange(shared->lines, {});
}
