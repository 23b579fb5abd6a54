// Formatting helpers shared by the commands' outputs.
#pragma once

#include <string>

// Quotes a text that came from a plug-in, escaping control characters so that a
// plug-in cannot reach the terminal through its names.
std::string quoted(const std::string& text);
// printf into a std::string.
std::string formatted(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));
// Leading and trailing white space removed.
std::string trimmed(const std::string& text);
bool equalsIgnoringCase(const std::string& a, const std::string& b);
