// The Win32 backend in real windows (under wine and Xvfb in our runs).
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/os/os.h"

namespace {

// Runs the window backend against the real system, in a child window placed inside a visible
// top-level host. Tests post messages or send input, let the thread dispatch them, and compare the
// callbacks, pixels, cursor or focus with what Win32 itself reports. Posted messages wait in the
// queue of the thread that made the window, so the test thread has to pump before it checks. Menus
// and message boxes block that thread, so a second one answers them. The drag readers write each
// read down as text, which shows the order in which a press takes its queued messages.
struct RecordingEvents : os::WindowEvents {
    int paints = 0;
    std::vector<std::pair<os::Point, int>> presses;
    std::vector<float> wheels;
    std::function<void()> paint;
    void onPaint() override {
        ++paints;
        if (paint) paint();
    }
    void onMouseDown(os::Point where, int buttons) override { presses.push_back({where, buttons}); }
    void onWheel(os::Point, float distance, int) override { wheels.push_back(distance); }
};

// Tries the condition up to 1000 times with 5 ms sleeps, about five seconds, then once more. It
// does no pumping of its own, so a condition that depends on messages has to pump them itself, and
// it must tolerate being run repeatedly.
bool waitUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 1000; ++i) {
        if (condition()) return true;
        Sleep(5);
    }
    return condition();
}

// Dispatches whatever is queued for any window of this thread, as a host's message loop would, and
// returns once the queue is empty.
void pumpThread() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

class Win32Window : public testing::Test {
protected:
    static constexpr int kWidth = 64, kHeight = 48;

    void SetUp() override {
        // STATIC is a class the system provides, so the host needs no registration or window
        // procedure of its own.
        top = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 50, 400, 300, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(top, nullptr);
        child.reset(os::createChildWindow(top, kWidth, kHeight, &events));
        ASSERT_NE(child, nullptr);
        // Clears the messages left over from creating the windows before a test posts its own.
        pumpThread();
    }
    void TearDown() override {
        // The child goes first, because destroying the host would destroy its child windows along
        // with it.
        child.reset();
        DestroyWindow(top);
    }

    HWND childWindow() const { return static_cast<HWND>(child->handle()); }

    HWND top = nullptr;
    RecordingEvents events;
    std::unique_ptr<os::ChildWindow> child;
};

TEST_F(Win32Window, PaintPresentsPixelsThatReadBack) {
    // Eight columns wider than the window, so a copy that ignored the stride would come out
    // skewed.
    const int stride = kWidth + 8;
    std::vector<uint32_t> buffer(size_t(stride) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Inside the window the channels stay within a byte: x = 63 gives 252 and y = 47 gives
        // 235. The extra columns can exceed that, but they are not presented.
        for (int x = 0; x < stride; ++x) buffer[size_t(y) * stride + x] = uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | uint32_t(x ^ y);
    }
    events.paint = [&] { child->present(buffer.data(), stride, 0, 0, kWidth, kHeight); };
    child->invalidate();
    // A paint is delivered by pumping, so the condition pumps before it looks at the count.
    ASSERT_TRUE(waitUntil([&] { child->pumpEvents(); return events.paints > 0; }));
    // A later part, outside a paint, clipped at the edges.
    std::vector<uint32_t> patch(buffer.size(), 0x00FF8800);
    // Only 4 by 8 pixels of this area lie inside the window, since 64 - 60 = 4 and 48 - 40 = 8.
    child->present(patch.data(), stride, 60, 40, 20, 20);

    HDC dc = GetDC(childWindow());
    // Mismatches are counted so that a broken copy gives one failure instead of up to 3072.
    int wrong = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t rgb = (x >= 60 && y >= 40) ? 0xFF8800 : buffer[size_t(y) * stride + x];
            // The buffer has red in bits 16 to 23, while a COLORREF has it in the lowest byte, so
            // the channels are taken apart before comparing.
            if (GetPixel(dc, x, y) != RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF)) ++wrong;
        }
    }
    ReleaseDC(childWindow(), dc);
    EXPECT_EQ(wrong, 0);
}

TEST_F(Win32Window, PressesAndWheelArriveWithTheButtonWord) {
    struct Case {
        UINT message;
        WPARAM keys;
        int expected;
    };
    // The last case holds two buttons at once: the word must carry every button that is down, not
    // just the one the message is about.
    const Case cases[] = {{WM_LBUTTONDOWN, MK_LBUTTON, os::kButtonLeft},
                          {WM_RBUTTONDOWN, MK_RBUTTON, os::kButtonRight},
                          {WM_MBUTTONDOWN, MK_MBUTTON | MK_LBUTTON, os::kButtonMiddle | os::kButtonLeft}};
    for (const Case& c : cases) {
        PostMessageA(childWindow(), c.message, c.keys, MAKELPARAM(10, 12));
        child->pumpEvents();
        ASSERT_FALSE(events.presses.empty());
        EXPECT_EQ(events.presses.back().first.x, 10);
        EXPECT_EQ(events.presses.back().first.y, 12);
        EXPECT_EQ(events.presses.back().second, c.expected) << c.message;
    }
    // Wheel messages carry screen coordinates, unlike button messages, so the window's origin is
    // added.
    const os::Point origin = child->screenOrigin();
    PostMessageA(childWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, 240), MAKELPARAM(origin.x + 3, origin.y + 4));
    // The distance is the signed high word in units of 120: 240 arrives as 2.0 and -120 as -1.0.
    // The cast keeps the negative value to 16 bits.
    PostMessageA(childWindow(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-120)), MAKELPARAM(origin.x + 3, origin.y + 4));
    child->pumpEvents();
    EXPECT_EQ(events.wheels, (std::vector<float>{2.0f, -1.0f}));
}

// Reads as the controls' drag loops do: the buttons, then the pointer, then an idle
// pass, for as long as the left button is down.
struct DragReader : os::WindowEvents {
    // Has to be set once the window exists and before any press is dispatched, as the handler uses
    // it unchecked.
    os::ChildWindow* window = nullptr;
    std::string reads;  // "buttons@x,y " per read
    void onPaint() override {}
    void onMouseDown(os::Point, int) override {
        // Ends the loop after 50 passes if the release is never read.
        for (int pass = 0; pass < 50; ++pass) {
            const int buttons = os::mouseButtons();
            const os::Point where = window->pointerPosition();
            reads += std::to_string(buttons) + "@" + std::to_string(where.x) + "," + std::to_string(where.y) + " ";
            if (!(buttons & os::kButtonLeft)) return;
            // Runs inside the press handler, so it must keep the pointer messages in order for the
            // reads that follow.
            window->pumpEvents();
            Sleep(4);
        }
    }
    void onWheel(os::Point, float, int) override {
        reads += "wheel " + std::to_string(os::mouseButtons()) + " ";
    }
};

TEST_F(Win32Window, ReadsDuringAPressTakeItsMessagesInOrder) {
    DragReader reader;
    // Replaces the fixture's child with one that reports to this reader.
    child.reset(os::createChildWindow(top, kWidth, kHeight, &reader));
    reader.window = child.get();
    pumpThread();
    struct Message {
        UINT message;
        WPARAM keys;
        int x, y;
    };
    struct Case {
        std::vector<Message> messages;
        std::string expected;
    };
    const std::string L = std::to_string(os::kButtonLeft), LC = std::to_string(os::kButtonLeft | os::kModifierControl),
                      C = std::to_string(os::kModifierControl), LR = std::to_string(os::kButtonLeft | os::kButtonRight);
    // In the second case the right button going down gives one read with both buttons at (9, 9).
    // The left button's release gives two: (12, 3) with both still down, then the right button
    // alone.
    const Case cases[] = {
        // A click whose release is queued before the press is handled.
        {{{WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 10, 12}, {WM_LBUTTONUP, MK_CONTROL, 10, 12}},
         LC + "@10,12 " + LC + "@10,12 " + C + "@10,12 "},
        {{{WM_LBUTTONDOWN, MK_LBUTTON, 5, 6},
          {WM_MOUSEMOVE, MK_LBUTTON, 7, 8},
          {WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, 9, 9},
          {WM_LBUTTONUP, MK_RBUTTON, 12, 3}},
         L + "@5,6 " + L + "@7,8 " + LR + "@9,9 " + LR + "@12,3 " + std::to_string(os::kButtonRight) + "@12,3 "},
    };
    for (const Case& c : cases) {
        reader.reads.clear();
        // The whole sequence is queued before the pump, so the later messages are already waiting
        // when the press handler starts to read.
        for (const Message& m : c.messages) PostMessageA(childWindow(), m.message, m.keys, MAKELPARAM(m.x, m.y));
        child->pumpEvents();
        EXPECT_EQ(reader.reads, c.expected);
        // A press captures the mouse for the length of the drag and has to give it back, or other
        // windows would get no mouse input.
        EXPECT_EQ(GetCapture(), nullptr) << "the press kept the capture";
    }
    const os::Point origin = child->screenOrigin();
    PostMessageA(childWindow(), WM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, 120), MAKELPARAM(origin.x + 3, origin.y + 4));
    reader.reads.clear();
    child->pumpEvents();
    EXPECT_EQ(reader.reads, "wheel " + std::to_string(os::kModifierShift) + " ");
}

// As the controls' drag loops read on the press's own stack: each idle step hands
// the thread back to the host.
struct YieldingDragReader : DragReader {
    void onMouseDown(os::Point, int) override {
        for (int pass = 0; pass < 50; ++pass) {
            const int buttons = os::mouseButtons();
            const os::Point where = window->pointerPosition();
            reads += std::to_string(buttons) + "@" + std::to_string(where.x) + "," + std::to_string(where.y) + " ";
            if (!(buttons & os::kButtonLeft)) return;
            // When the thread could not be handed back, the loop falls back to pumping by itself.
            if (!os::yieldToHost()) window->pumpEvents();
        }
    }
};

// A host that dispatches the window's messages itself and never idles the editor
// while the button is down: the press returns at its first idle step, each message
// carries it on, and a press that comes while it waits is handled once it is over.
TEST_F(Win32Window, APressOnItsOwnStackGoesOnWithEachMessageTheHostDispatches) {
    YieldingDragReader reader;
    child.reset(os::createChildWindow(top, kWidth, kHeight, &reader));
    reader.window = child.get();
    pumpThread();
    const std::string L = std::to_string(os::kButtonLeft);
    // Posts one message and dispatches it as the host would, without calling the child's own pump.
    const auto post = [&](UINT message, WPARAM keys, int x, int y) {
        PostMessageA(childWindow(), message, keys, MAKELPARAM(x, y));
        pumpThread();
    };
    post(WM_LBUTTONDOWN, MK_LBUTTON, 5, 6);
    // The dispatch has returned although the handler has not finished: it waits at its first idle
    // step, after one read and with the capture still held.
    EXPECT_EQ(reader.reads, L + "@5,6 ");
    EXPECT_EQ(GetCapture(), childWindow());
    post(WM_MOUSEMOVE, MK_LBUTTON, 7, 8);
    EXPECT_EQ(reader.reads, L + "@5,6 " + L + "@7,8 ");
    // The release is read at (12, 3) with the button down. The second press carries the first to
    // its end, 0@12,3, and only then starts at (20, 21). Its release gives the next read, and the
    // closing move brings 0@20,21; the move's own point is not read.
    PostMessageA(childWindow(), WM_LBUTTONUP, 0, MAKELPARAM(12, 3));
    PostMessageA(childWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 21));
    PostMessageA(childWindow(), WM_LBUTTONUP, 0, MAKELPARAM(20, 21));
    // A release is read twice (at its point with the button still down, then up), so
    // the pointer's next move brings the second read.
    PostMessageA(childWindow(), WM_MOUSEMOVE, 0, MAKELPARAM(22, 23));
    pumpThread();
    EXPECT_EQ(reader.reads, L + "@5,6 " + L + "@7,8 " + L + "@12,3 0@12,3 " + L + "@20,21 " + L + "@20,21 0@20,21 ");
    EXPECT_EQ(GetCapture(), nullptr) << "the press kept the capture";
}

TEST_F(Win32Window, PointerAndCursorShape) {
    const os::Point origin = child->screenOrigin();
    os::setPointerScreenPosition({origin.x + 20, origin.y + 30});
    // Polled, because the new position may not show at once.
    EXPECT_TRUE(waitUntil([&] { return child->pointerPosition().x == 20 && child->pointerPosition().y == 30; }));
    EXPECT_EQ(os::pointerScreenPosition().x, origin.x + 20);

    child->setCursor(os::Cursor::SizeNorthSouth);
    // The shape is read from the window class. Loading a system cursor gives a shared handle, so
    // comparing handles is enough.
    EXPECT_EQ(HCURSOR(GetClassLongPtrA(childWindow(), GCLP_HCURSOR)), LoadCursorA(nullptr, IDC_SIZENS));
    child->setCursor(os::Cursor::Arrow);
    EXPECT_EQ(HCURSOR(GetClassLongPtrA(childWindow(), GCLP_HCURSOR)), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(Win32Window, FocusWalkFacts) {
    EXPECT_EQ(os::parentWindow(child->handle()), top);
    EXPECT_EQ(os::parentWindow(top), nullptr);
    EXPECT_TRUE(os::hasTitleBar(top));
    EXPECT_FALSE(os::hasTitleBar(child->handle()));
    EXPECT_EQ(os::windowSize(child->handle()).width, kWidth);
    EXPECT_EQ(os::windowSize(child->handle()).height, kHeight);
    SetFocus(top);
    EXPECT_EQ(os::focusWindow(), top);
    // A handle that names no window is refused with null, not with a half-made child.
    EXPECT_EQ(os::createChildWindow(reinterpret_cast<HWND>(0x7FFF0), 10, 10, nullptr), nullptr);
}

// Feeds the key into the system's input, as a keyboard would, so it changes the asynchronous key
// state, which a posted message would not. A key sent down stays down until it is sent up.
void sendKey(WORD key, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

TEST_F(Win32Window, ArrowKeysFollowTheAsynchronousKeyState) {
    SetForegroundWindow(top);
    SetFocus(top);
    sendKey(VK_UP, true);
    // As an EXPECT, a failure here still lets the test go on and release the key.
    EXPECT_TRUE(waitUntil([] { pumpThread(); return os::arrowKeyState(os::ArrowKey::Up); }));
    EXPECT_FALSE(os::arrowKeyState(os::ArrowKey::Down));
    sendKey(VK_UP, false);
    pumpThread();
    // Bit 0 may still report the press once; after that the key reads up.
    os::arrowKeyState(os::ArrowKey::Up);
    EXPECT_TRUE(waitUntil([] { pumpThread(); return !os::arrowKeyState(os::ArrowKey::Up); }));
}

// Runs the action on another thread once a window of the class appears.
class WhenShown {
public:
    // The name is kept as a pointer and must outlive the thread; string literals do. If no visible
    // window of the class turns up within about five seconds, the action is not run.
    WhenShown(const char* className, std::function<void(HWND)> action)
        : thread([className, action] {
              HWND found = nullptr;
              if (waitUntil([&] { return (found = FindWindowA(className, nullptr)) && IsWindowVisible(found); })) {
                  action(found);
              }
          }) {}
    // Waits for the action to finish, so whatever it captured by reference must live longer than
    // this object.
    ~WhenShown() { thread.join(); }

private:
    std::thread thread;
};

TEST_F(Win32Window, PopupMenuAnswersTheChosenCommandOrZero) {
    const os::MenuItem items[] = {{7, "Linear", false}, {0, nullptr, false}, {42, "Techno", true}};
    struct Case {
        std::vector<WPARAM> keys;
        int expected;
    };
    // The separator is skipped: the first Down selects Linear and the second goes straight to
    // Techno, command 42. Escape closes the menu with 0.
    const Case cases[] = {{{VK_ESCAPE}, 0}, {{VK_DOWN, VK_RETURN}, 7}, {{VK_DOWN, VK_DOWN, VK_RETURN}, 42}};
    SetForegroundWindow(top);
    SetFocus(top);
    for (const Case& c : cases) {
        // Differs from all expected answers, so a value that was never assigned cannot pass.
        int answer = -1;
        {
            // Must start before popupMenu, which blocks until the menu closes. The class name is
            // the one the system gives its menus.
            WhenShown helper("#32768", [&](HWND menu) {
                for (WPARAM key : c.keys) PostMessageA(menu, WM_KEYDOWN, key, 0);
            });
            answer = os::popupMenu(items, 3, {200, 200});
        }
        EXPECT_EQ(answer, c.expected);
    }
}

TEST_F(Win32Window, MessageBoxReturnsOnOk) {
    // Written on the helper's thread and read here, hence atomic.
    std::atomic<bool> seen{false};
    {
        // The system's class for dialogs, which message boxes use. The helper's scope ends before
        // the flag is checked, so its action is over by then.
        WhenShown helper("#32770", [&](HWND dialog) {
            char caption[32] = {};
            GetWindowTextA(dialog, caption, sizeof caption);
            seen = std::string(caption) == "Error";
            // Has the effect of pressing OK, which lets the blocked messageBox call return.
            PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        });
        os::messageBox("Error", "CEffect::setParameter function!\nID: 7\n");
    }
    EXPECT_TRUE(seen);
}

TEST(Win32Resources, BitmapResourceComesBackAsTheWholeFile) {
    // Resource 301 holds the complete bitmap file as raw data. Windows stores bitmap resources
    // without the file header, so the loader has to put it back for 201 to match byte for byte.
    HRSRC raw = FindResourceA(nullptr, MAKEINTRESOURCEA(301), MAKEINTRESOURCEA(10) /* raw data */);
    ASSERT_NE(raw, nullptr);
    const auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, raw)));
    const std::vector<uint8_t> original(bytes, bytes + SizeofResource(nullptr, raw));
    EXPECT_EQ(os::loadBitmapResource(201), original);
    // A missing number gives an empty vector.
    EXPECT_TRUE(os::loadBitmapResource(202).empty());
}

}  // namespace
