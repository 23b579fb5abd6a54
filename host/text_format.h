// Formatting helpers shared by the commands' outputs.
#pragma once

#include <string>

// Quotes a text that came from a plug-in, escaping control characters so that a
// plug-in cannot reach the terminal through its names.
std::string quoted(const std::string& text);
// mingw's C++ builds take the standard printf family, which GCC calls gnu_printf
// there; its plain printf would be Microsoft's.
#if defined(__MINGW32__)
#define WARPFX_PRINTF_FORMAT gnu_printf
#else
#define WARPFX_PRINTF_FORMAT printf
#endif

// printf into a std::string.
std::string formatted(const char* format, ...) __attribute__((format(WARPFX_PRINTF_FORMAT, 1, 2)));
// Leading and trailing white space removed.
std::string trimmed(const std::string& text);
bool equalsIgnoringCase(const std::string& a, const std::string& b);
