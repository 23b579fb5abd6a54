// The frame's window on Windows: a child of the host's window whose window procedure
// forwards paint, presses and the wheel to the toolkit.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "platform/os/os.h"
#include "platform/os/win32/win32_module.h"

namespace os {

namespace {

int modifierBits() {
    int bits = 0;
    if (GetAsyncKeyState(VK_SHIFT) & 0x8000) bits |= kModifierShift;
    if (GetAsyncKeyState(VK_CONTROL) & 0x8000) bits |= kModifierControl;
    if (GetAsyncKeyState(VK_MENU) & 0x8000) bits |= kModifierAlt;
    return bits;
}

int buttonBits(WPARAM keys) {
    int bits = 0;
    if (keys & MK_LBUTTON) bits |= kButtonLeft;
    if (keys & MK_MBUTTON) bits |= kButtonMiddle;
    if (keys & MK_RBUTTON) bits |= kButtonRight;
    return bits;
}

Point pointOf(LPARAM lParam) {
    return {short(LOWORD(lParam)), short(HIWORD(lParam))};
}

class Win32ChildWindow final : public ChildWindow {
public:
    Win32ChildWindow(int width, int height, WindowEvents* events)
        : width(width), height(height), events(events) {}

    ~Win32ChildWindow() override {
        if (window) {
            SetWindowLongPtrA(window, GWLP_USERDATA, 0);
            DestroyWindow(window);
        }
    }

    bool create(HWND parent) {
        window = CreateWindowExA(0, win32::frameClassName(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                 width, height, parent, nullptr, win32::thisModule(), this);
        return window != nullptr;
    }

    WindowHandle handle() const override { return window; }

    void present(const uint32_t* pixels, int stride, int left, int top, int w, int h) override {
        const int right = std::min(left + w, width), bottom = std::min(top + h, height);
        left = std::max(left, 0);
        top = std::max(top, 0);
        if (pixels == nullptr || left >= right || top >= bottom) return;
        // Only the rows of the area go to GDI, as a top-down DIB whose first row is
        // the area's top, so that GDI's bottom-up row counting never comes into play.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = stride;
        info.bmiHeader.biHeight = -(bottom - top);
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC dc = paintDC ? paintDC : GetDC(window);
        SetDIBitsToDevice(dc, left, top, DWORD(right - left), DWORD(bottom - top), left, 0, 0,
                          UINT(bottom - top), pixels + size_t(top) * size_t(stride), &info, DIB_RGB_COLORS);
        if (!paintDC) ReleaseDC(window, dc);
    }

    void invalidate() override { InvalidateRect(window, nullptr, FALSE); }

    void pumpEvents() override {
        MSG message;
        while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    Point pointerPosition() const override {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        return {int(p.x), int(p.y)};
    }

    Point screenOrigin() const override {
        POINT p{0, 0};
        ClientToScreen(window, &p);
        return {int(p.x), int(p.y)};
    }

    void setCursor(Cursor cursor) override {
        // The shape belongs to the window class, so that every WM_SETCURSOR keeps it.
        HCURSOR shape = LoadCursorA(nullptr, MAKEINTRESOURCEA(static_cast<int>(cursor)));
        SetClassLongPtrA(window, GCLP_HCURSOR, LONG_PTR(shape));
        SetCursor(shape);
    }

    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, LONG_PTR(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<Win32ChildWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && self->handleMessage(hwnd, message, wParam, lParam)) return 0;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

private:
    bool handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case WM_PAINT: {
                PAINTSTRUCT paint;
                paintDC = BeginPaint(hwnd, &paint);
                if (events) events->onPaint();
                EndPaint(hwnd, &paint);
                paintDC = nullptr;
                return true;
            }
            case WM_ERASEBKGND:
                return true;  // every pixel is painted: no flash of the class brush
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN: {
                const int pressed = message == WM_LBUTTONDOWN ? kButtonLeft
                                    : message == WM_RBUTTONDOWN ? kButtonRight
                                                                : kButtonMiddle;
                if (events) events->onMouseDown(pointOf(lParam), buttonBits(wParam) | pressed | modifierBits());
                return true;
            }
            case WM_MOUSEWHEEL: {
                // The wheel message carries screen coordinates.
                POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
                ScreenToClient(hwnd, &p);
                const float notches = float(short(HIWORD(wParam))) / float(WHEEL_DELTA);
                if (events) events->onWheel({int(p.x), int(p.y)}, notches, buttonBits(LOWORD(wParam)) | modifierBits());
                return true;
            }
            default:
                return false;
        }
    }

    HWND window = nullptr;
    int width, height;
    WindowEvents* events;
    HDC paintDC = nullptr;
};

}  // namespace

namespace win32 {

HINSTANCE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&thisModule), &module);
    return module;
}

const char* frameClassName() {
    static char name[64];
    static std::once_flag once;
    std::call_once(once, [] {
        std::snprintf(name, sizeof name, "warpfxFrame%p", static_cast<void*>(thisModule()));
        WNDCLASSA windowClass{};
        // No CS_DBLCLKS: a quick second click is a press like any other.
        windowClass.lpfnWndProc = &Win32ChildWindow::procedure;
        windowClass.hInstance = thisModule();
        windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(static_cast<int>(Cursor::Arrow)));
        windowClass.lpszClassName = name;
        RegisterClassA(&windowClass);
    });
    return name;
}

}  // namespace win32

ChildWindow* createChildWindow(WindowHandle parent, int width, int height, WindowEvents* events) {
    if (parent == nullptr || width <= 0 || height <= 0 || !IsWindow(static_cast<HWND>(parent))) return nullptr;
    auto* window = new Win32ChildWindow(width, height, events);
    if (!window->create(static_cast<HWND>(parent))) {
        delete window;
        return nullptr;
    }
    return window;
}

}  // namespace os
