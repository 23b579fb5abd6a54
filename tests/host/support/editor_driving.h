// Driving plughost's editor window in an X server: where it opened, clicks, closing
// it as a user would, and reading its screenshots.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hosttest {

// What plughost reports on standard error once the editor is open.
struct EditorPlacement {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
};
std::optional<EditorPlacement> parseEditorPlacement(const std::string& err);

// A left click at a screen position, through the X server's test extension.
void clickAt(int x, int y);
// Asks every top-level window with this title to close, as a window manager's close
// button does (WM_DELETE_WINDOW). False when there is none.
bool closeWindowsTitled(const std::string& title);

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
Image loadPng(const std::filesystem::path& path);
// How many pixels differ from the test plug-in's pattern (all of them for a wrong size).
int pixelsDifferingFromPattern(const Image& image);

}  // namespace hosttest
