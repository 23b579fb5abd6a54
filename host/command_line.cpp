/*
 * Sorts a subcommand's arguments in one pass into positionals and name/value pairs, then answers
 * lookups from those pairs. Names are checked against the caller's two lists during that pass
 * alone, so a later lookup of an unlisted name simply finds nothing. Repeated options are all kept
 * in order; the integer lookup builds on the single-value one, which takes the last.
 */
#include "host/command_line.h"

#include <algorithm>

#include "host/host_error.h"
#include "host/number_parsing.h"

namespace {

bool listed(std::initializer_list<const char*> names, const std::string& name) {
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

CommandLine::CommandLine(const std::vector<std::string>& args, std::initializer_list<const char*> valueOptions,
                         std::initializer_list<const char*> flagOptions) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A bare "--" and single-dash words such as "-5" count as positional: an option needs two
        // dashes and at least one more character.
        if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
            positional_.push_back(arg);
            continue;
        }
        const size_t equals = arg.find('=');
        // In "--after=250" the equals sign is at index 7, so the name is the 5 characters from
        // index 2.
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        if (listed(flagOptions, name) && equals == std::string::npos) {
            options_.emplace_back(name, "");
        } else if (listed(valueOptions, name)) {
            if (equals != std::string::npos) {
                options_.emplace_back(name, arg.substr(equals + 1));
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, even if it starts with "--";
                // the increment keeps it from being parsed again.
                options_.emplace_back(name, args[++i]);
            } else {
                throw UsageError("--" + name + " needs a value");
            }
        } else {
            throw UsageError("unknown option '" + arg + "'");
        }
    }
}

bool CommandLine::has(const std::string& name) const {
    return std::any_of(options_.begin(), options_.end(), [&](const auto& option) { return option.first == name; });
}

std::vector<std::string> CommandLine::values(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& [optionName, optionValue] : options_) {
        if (optionName == name) found.push_back(optionValue);
    }
    return found;
}

std::optional<std::string> CommandLine::value(const std::string& name) const {
    const std::vector<std::string> found = values(name);
    if (found.empty()) return std::nullopt;
    return found.back();
}

long long CommandLine::integer(const std::string& name, long long fallback, long long minimum,
                               long long maximum) const {
    const auto text = value(name);
    if (!text) return fallback;
    const auto number = parseInteger(*text);
    // Both bounds are inclusive. The fallback has already been returned by now and is not held to
    // them.
    if (!number || *number < minimum || *number > maximum)
        throw UsageError("--" + name + " expects a whole number from " + std::to_string(minimum) + " to " +
                         std::to_string(maximum) + ", got '" + *text + "'");
    return *number;
}
