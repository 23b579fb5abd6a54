// The frame's window on Windows: a child of the host's window whose window procedure
// forwards paint, presses and the wheel to the toolkit.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/os/common/pointer_events.h"
#include "platform/os/common/press_fiber.h"
#include "platform/os/os.h"
#include "platform/os/win32/win32_input.h"
#include "platform/os/win32/win32_module.h"

namespace os {

namespace {

// The ButtonBits word of a mouse message: its key flags, and Alt as the keyboard was
// when the message was taken from the queue.
int wordOf(WPARAM keys) {
    int bits = 0;
    if (keys & MK_LBUTTON) bits |= kButtonLeft;
    if (keys & MK_MBUTTON) bits |= kButtonMiddle;
    if (keys & MK_RBUTTON) bits |= kButtonRight;
    if (keys & MK_SHIFT) bits |= kModifierShift;
    if (keys & MK_CONTROL) bits |= kModifierControl;
    if (GetKeyState(VK_MENU) & 0x8000) bits |= kModifierAlt;
    return bits;
}

// The button a press or release message is about; 0 for motion.
int buttonOf(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN: case WM_LBUTTONUP: return kButtonLeft;
        case WM_RBUTTONDOWN: case WM_RBUTTONUP: return kButtonRight;
        case WM_MBUTTONDOWN: case WM_MBUTTONUP: return kButtonMiddle;
        default: return 0;
    }
}

bool isPressMessage(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool isPointerMessage(UINT message) { return message == WM_MOUSEMOVE || buttonOf(message) != 0; }

Point pointOf(LPARAM lParam) {
    return {short(LOWORD(lParam)), short(HIWORD(lParam))};
}

class Win32ChildWindow final : public ChildWindow, private PointerEventSource {
public:
    Win32ChildWindow(int width, int height, WindowEvents* events)
        : width(width), height(height), events(events) {}

    ~Win32ChildWindow() override {
        pressFiber.finish();
        HandledPointer::forgetSource(*this);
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
        pressFiber.resume();
        handleWaitingPress();
        MSG message;
        while (PeekMessageA(&message, window, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    Point pointerPosition() const override {
        if (handlingHere()) return HandledPointer::current()->where();
        return livePointer();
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

    bool finishPress() override { return pressFiber.finish(); }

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
    Point livePointer() const {
        POINT p{};
        GetCursorPos(&p);
        ScreenToClient(window, &p);
        return {int(p.x), int(p.y)};
    }

    bool handlingHere() const {
        const HandledPointer* handled = HandledPointer::current();
        return handled && handled->isFrom(*this);
    }

    static PointerEvent pointerEventOf(UINT message, WPARAM wParam, LPARAM lParam) {
        const int word = wordOf(wParam);
        const int button = buttonOf(message);
        if (button == 0) return {PointerEvent::Kind::Motion, pointOf(lParam), word};
        if (isPressMessage(message)) return {PointerEvent::Kind::Press, pointOf(lParam), word | button};
        return {PointerEvent::Kind::Release, pointOf(lParam), word & ~button, button};
    }

    // Messages that someone's message loop dispatched during the handling wait in
    // pending; the queue holds the rest, in order after them.
    PointerEvent nextPointerEvent() override {
        PointerEvent next;
        MSG message;
        if (!pending.empty()) {
            next = pending.front();
            pending.pop_front();
        } else if (PeekMessageA(&message, window, WM_MOUSEFIRST, WM_MBUTTONDBLCLK, PM_REMOVE)) {
            next = pointerEventOf(message.message, message.wParam, message.lParam);
        } else {
            // While the window holds the capture its release still comes as a message;
            // without it, the release went elsewhere and the live state tells.
            const int modifiers = win32::liveButtons() & ~kAnyButton;
            const int buttons = GetCapture() == window ? lastButtons : win32::liveButtons() & kAnyButton;
            return {PointerEvent::Kind::Live, livePointer(), buttons | modifiers};
        }
        lastButtons = next.buttons & kAnyButton;
        return next;
    }

    void deliverPress(HWND hwnd, Point where, int word) {
        // The capture brings the release here wherever the pointer goes.
        SetCapture(hwnd);
        lastButtons = word & kAnyButton;
        const auto handle = [this, hwnd, where, word] {
            {
                const HandledPointer handled(*this, HandledPointer::Kind::Press, where, word);
                events->onMouseDown(where, word);
            }
            // Handled on the host's stack, the window (and this object) may be gone by now.
            if (GetCapture() == hwnd) ReleaseCapture();
        };
        if (!pressFiber.start(handle)) {
            handle();
            return;
        }
        handleWaitingPress();
    }

    // While a press waits on its own stack the host's message loop hands its
    // messages to us, a next press too; once the press is over, that one is handled
    // as the press it is, and what came before it is dropped.
    void handleWaitingPress() {
        if (pressFiber.active() || handlingHere()) return;
        while (!pending.empty() && pending.front().kind != PointerEvent::Kind::Press) pending.pop_front();
        if (pending.empty() || events == nullptr) return;
        const PointerEvent press = pending.front();
        pending.pop_front();
        deliverPress(window, press.where, press.buttons);
    }

    bool handleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // While a press waits on its own stack the host's message loop brings its
        // messages here; they wait for the press's reads too, and each carries the
        // press on, as the press's own loop did on the host's stack: a host that idles
        // the editor seldom, or not while a button is down, still sees the drag move.
        if (isPointerMessage(message) && (handlingHere() || pressFiber.active())) {
            pending.push_back(pointerEventOf(message, wParam, lParam));
            if (!handlingHere()) {
                pressFiber.resume();
                handleWaitingPress();
            }
            return true;
        }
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
            case WM_MBUTTONDOWN:
                if (events) deliverPress(hwnd, pointOf(lParam), wordOf(wParam) | buttonOf(message));
                return true;
            case WM_MOUSEWHEEL: {
                // The wheel message carries screen coordinates.
                POINT p{short(LOWORD(lParam)), short(HIWORD(lParam))};
                ScreenToClient(hwnd, &p);
                const Point where{int(p.x), int(p.y)};
                const float notches = float(short(HIWORD(wParam))) / float(WHEEL_DELTA);
                const int word = wordOf(LOWORD(wParam));
                if (events) {
                    const HandledPointer handled(*this, HandledPointer::Kind::Wheel, where, word);
                    events->onWheel(where, notches, word);
                }
                return true;
            }
            default:
                return false;
        }
    }

    static constexpr int kAnyButton = kButtonLeft | kButtonMiddle | kButtonRight;

    HWND window = nullptr;
    int width, height;
    WindowEvents* events;
    HDC paintDC = nullptr;
    std::deque<PointerEvent> pending;
    int lastButtons = 0;  // the buttons as of the last event the reads took
    PressFiber pressFiber{*this};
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
