// Saving pixel buffers (0x00RRGGBB, top row first) as PNG files, for screenshots.
#pragma once

#include <cstdint>

// False when the size is not positive or the file cannot be written.
bool writePng(const char* path, const uint32_t* pixels, int width, int height);
