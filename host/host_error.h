// The one kind of failure plughost reports: a sentence for the user, printed on
// standard error as a single line before a non-zero exit.
#pragma once

#include <stdexcept>
#include <string>

class HostError : public std::runtime_error {
public:
    explicit HostError(const std::string& message) : std::runtime_error(message) {}
};

// A command line that cannot be understood; reported with a pointer to --help.
class UsageError : public HostError {
public:
    explicit UsageError(const std::string& message) : HostError(message) {}
};
