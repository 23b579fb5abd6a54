// The options of one subcommand: positional arguments, options that take a value
// (--name VALUE or --name=VALUE, repeatable) and flags.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class CommandLine {
public:
    // Throws UsageError for an unknown option or an option without its value.
    CommandLine(const std::vector<std::string>& args, std::initializer_list<const char*> valueOptions,
                std::initializer_list<const char*> flagOptions);

    const std::vector<std::string>& positional() const { return positional_; }
    bool has(const std::string& name) const;
    // Every value of a repeatable option, in command-line order.
    std::vector<std::string> values(const std::string& name) const;
    // The last value of an option, if given.
    std::optional<std::string> value(const std::string& name) const;
    // The option's value as a whole number within [minimum, maximum], or fallback.
    long long integer(const std::string& name, long long fallback, long long minimum, long long maximum) const;

private:
    std::vector<std::string> positional_;
    std::vector<std::pair<std::string, std::string>> options_;
};
