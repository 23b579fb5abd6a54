// The top-level window that plughost opens for a plug-in's editor: the window
// system's own, sized to the editor, with a way to read back what it shows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// Pixels read from the window: rows top to bottom, 8-bit red, green, blue, alpha.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

class EditorWindow {
public:
    // Throws HostError when the window system is unavailable.
    static std::unique_ptr<EditorWindow> create(const std::string& title, int width, int height);
    virtual ~EditorWindow() = default;

    // What the plug-in's effEditOpen expects: an X11 Window id or an HWND.
    virtual void* parentHandle() const = 0;
    virtual void resize(int width, int height) = 0;
    // Handles the window's pending events; false once the user has closed it.
    virtual bool handleEvents() = 0;
    // Where the editor's top-left pixel is on the screen.
    virtual ScreenPoint editorOrigin() const = 0;
    // The editor's area, as the screen shows it. Throws HostError.
    virtual CapturedImage capture(int width, int height) const = 0;
};
