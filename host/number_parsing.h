// Strict number parsing for command-line values: the whole text must be the number.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

std::optional<int64_t> parseInteger(const std::string& text);
// Finite numbers only.
std::optional<double> parseReal(const std::string& text);
