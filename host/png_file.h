#pragma once

#include <string>

#include "host/editor_window.h"

// Writes the image as a PNG file, through a temporary beside it. Throws HostError.
void writePngFile(const std::string& path, const CapturedImage& image);
