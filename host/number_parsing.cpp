/*
 * Converts text with the C library and rejects anything it did not consume whole, so \"12x\" gives
 * no number.
 */
#include "host/number_parsing.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

std::optional<int64_t> parseInteger(const std::string& text) {
    if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return std::nullopt;
    // The C functions set errno on overflow but do not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<double> parseReal(const std::string& text) {
    if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(value)) return std::nullopt;
    return value;
}
