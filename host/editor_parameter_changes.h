// plughost moving parameters while it shows an editor, as a host's automation
// does: changes at set times after the editor opened (--set MS:NAME_OR_INDEX=VALUE)
// and NAME_OR_INDEX=VALUE lines read from standard input as they come.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PluginInstance;

struct TimedParameterChange {
    std::chrono::milliseconds at{0};  // after the editor opened
    int32_t index = 0;
    float value = 0.0f;
};

// Every --set value, earliest first (equal times in command-line order). Throws
// UsageError for a malformed time, HostError for an unknown parameter or a bad value.
std::vector<TimedParameterChange> parseTimedParameterChanges(const PluginInstance& plugin,
                                                             const std::vector<std::string>& texts);

// Standard input's lines, read on a thread of its own so that no idle of the editor
// waits for the next one. The thread reads until the input ends, also after the
// editor closed; the process does not wait for it.
class StandardInputLines {
public:
    StandardInputLines();
    // The complete lines read since the last call.
    std::vector<std::string> take();

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
};
