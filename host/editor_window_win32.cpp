/*
 * Implements the editor window with the Win32 API. The window procedure and the object share one
 * flag: closing the window merely sets it through a pointer stored in the window, and
 * handleEvents() reports it to the caller, who destroys the object when ready. Sizes passed in are
 * those of the client area, where the plug-in's child window sits, and are converted to outer
 * sizes for the system. Messages are delivered as handleEvents() pumps them, so it has to be
 * called regularly from the thread that created the window.
 */
#include <windows.h>

#include "host/editor_window.h"
#include "host/host_error.h"

namespace {

constexpr const char* kWindowClassName = "plughostEditorWindow";
// Has neither a sizing border nor a maximize box, so the user cannot change the size.
// WS_CLIPCHILDREN keeps the window's own background painting off the plug-in's child window.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

LRESULT CALLBACK editorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // The plug-in's editor is closed first; the window goes after it.
        auto* closed = reinterpret_cast<bool*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        // The pointer is null until the constructor stores it and again once the destructor has
        // cleared it. Returning 0 without calling DefWindowProcA matters, as the default handling
        // of WM_CLOSE would destroy the window at once.
        if (closed) *closed = true;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void registerWindowClass() {
    // A class name can be registered once per module, so later windows reuse the first
    // registration. The flag is set after success, which lets a failed attempt be repeated.
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = editorWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kWindowClassName;
    if (!RegisterClassExA(&windowClass)) throw HostError("cannot register the editor's window class");
    registered = true;
}

// The client area starts at 0,0, so the frame pushes left and top below zero and callers must
// subtract to get a size. With a frame of 3 pixels per side and 26 on top, 400 x 300 becomes {-3,
// -26, 403, 303}, that is 406 x 329.
RECT outerRectangle(int width, int height) {
    RECT rect{0, 0, width, height};
    AdjustWindowRectEx(&rect, kWindowStyle, FALSE, 0);
    return rect;
}

class Win32EditorWindow : public EditorWindow {
public:
    Win32EditorWindow(const std::string& title, int width, int height) {
        registerWindowClass();
        const RECT outer = outerRectangle(width, height);
        window_ = CreateWindowExA(0, kWindowClassName, title.c_str(), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                  outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
        if (window_ == nullptr) throw HostError("cannot create the editor's window");
        // The window now holds the address of a member, so the object must stay where it is for as
        // long as the window exists.
        SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&closed_));
        ShowWindow(window_, SW_SHOWNORMAL);
        UpdateWindow(window_);
    }

    ~Win32EditorWindow() override {
        // Cleared first, so that a message arriving during destruction cannot write through the
        // pointer.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }

    void* parentHandle() const override { return window_; }

    void resize(int width, int height) override {
        const RECT outer = outerRectangle(width, height);
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    bool handleEvents() override {
        MSG message;
        // A null window handle takes the messages of every window on this thread, including child
        // windows the plug-in created on it. PeekMessageA does not wait, so an empty queue ends
        // the loop.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) closed_ = true;
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return !closed_;
    }

    ScreenPoint editorOrigin() const override {
        POINT point{0, 0};
        ClientToScreen(window_, &point);
        return {static_cast<int>(point.x), static_cast<int>(point.y)};
    }

    CapturedImage capture(int width, int height) const override {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // rows top to bottom
        info.bmiHeader.biPlanes = 1;
        // At 32 bits a pixel, rows need no padding, so one running index serves both the bitmap
        // and the result.
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC windowContext = GetDC(window_);
        HDC memoryContext = CreateCompatibleDC(windowContext);
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(windowContext, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bool copied = false;
        if (memoryContext && bitmap) {
            HGDIOBJ previous = SelectObject(memoryContext, bitmap);
            copied = BitBlt(memoryContext, 0, 0, width, height, windowContext, 0, 0, SRCCOPY) != 0;
            // GDI may batch drawing calls; flushing makes sure the copy has reached the bitmap's
            // memory before it is read directly.
            GdiFlush();
            // A bitmap must not be deleted while selected into a device context, so the previous
            // one goes back first.
            SelectObject(memoryContext, previous);
        }
        CapturedImage captured{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
        if (copied) {
            const auto* pixels = static_cast<const uint8_t*>(bits);
            // The bitmap stores blue, green, red and an unused byte: 10, 20, 30, 0 becomes 30, 20,
            // 10, 255. The pixels belong to the bitmap, so this has to finish before DeleteObject.
            for (size_t i = 0; i < captured.rgba.size(); i += 4) {
                captured.rgba[i] = pixels[i + 2];
                captured.rgba[i + 1] = pixels[i + 1];
                captured.rgba[i + 2] = pixels[i];
                captured.rgba[i + 3] = 255;
            }
        }
        if (bitmap) DeleteObject(bitmap);
        if (memoryContext) DeleteDC(memoryContext);
        ReleaseDC(window_, windowContext);
        // Thrown after the handles have been released, so a failed copy leaks none of them.
        if (!copied) throw HostError("cannot read the editor's window back");
        return captured;
    }

private:
    HWND window_ = nullptr;
    bool closed_ = false;
};

}  // namespace

std::unique_ptr<EditorWindow> EditorWindow::create(const std::string& title, int width, int height) {
    return std::make_unique<Win32EditorWindow>(title, width, height);
}
