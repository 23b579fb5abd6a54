// The headless backend as the toolkit and the controls' tests drive it.
#include <cstring>
#include <ostream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/os/embedded_resources.h"
#include "platform/os/headless.h"

namespace os {
// A table of this program's own: the product's table comes from the resources.
namespace {
// Drives the headless window backend through its os calls and checks what it answered or recorded
// in the state behind hl::state(). Tests script input by writing fields such as buttons or
// menuAnswer, or by queuing PointerEvents on a WindowRecord, then call the os functions. Handlers
// derived from WindowEvents receive the callbacks: hl::press and hl::wheel run them before
// returning, while a paint waits for pumpEvents. That state is shared between tests, so the
// fixture resets it on both sides of each one.
const unsigned char kTinyBitmap[] = {'B', 'M', 1, 2, 3};
const unsigned char kOtherBitmap[] = {'B', 'M', 9};
}  // namespace
// Defined in os rather than in the unnamed namespace, so that loadBitmapResource finds the table
// by name. The sizes come to 5 and 3 bytes, which the bitmap test expects back.
const EmbeddedResource kEmbeddedResources[] = {{101, kTinyBitmap, sizeof kTinyBitmap},
                                               {107, kOtherBitmap, sizeof kOtherBitmap}};
// Must match the rows above, because the array itself carries no length to a reader in another
// source file.
const int kEmbeddedResourceCount = 2;
}  // namespace os

namespace {

using namespace os;
namespace hl = os::headless;

// Keeps what each callback delivered so a test can check it afterwards. The wheel's point and
// button word are dropped.
struct RecordingEvents : WindowEvents {
    int paints = 0;
    std::vector<std::pair<Point, int>> presses;
    std::vector<float> wheels;
    void onPaint() override { ++paints; }
    void onMouseDown(Point where, int buttons) override { presses.push_back({where, buttons}); }
    void onWheel(Point, float distance, int) override { wheels.push_back(distance); }
};

class Headless : public testing::Test {
protected:
    // Resetting before as well as after means a test starts clean even when something else touched
    // the state first.
    void SetUp() override { hl::reset(); }
    void TearDown() override { hl::reset(); }
    // A made-up value that is not registered as a fake window. Creating a child needs a parent
    // that is not null, and this one is enough.
    WindowHandle host = reinterpret_cast<WindowHandle>(0x5000);
};

TEST_F(Headless, ArrowKeysAreDownNowOrPressedSinceTheLastQuery) {
    // Both arrays are indexed by the key's enum value: one holds keys that are down, the other
    // presses that no query has reported yet.
    hl::state().arrowDown[int(ArrowKey::Left)] = true;
    hl::state().arrowPressed[int(ArrowKey::Up)] = true;
    // Held: every query sees it. Pressed and released: one query sees it.
    EXPECT_TRUE(arrowKeyState(ArrowKey::Left));
    EXPECT_TRUE(arrowKeyState(ArrowKey::Left));
    EXPECT_TRUE(arrowKeyState(ArrowKey::Up));
    EXPECT_FALSE(arrowKeyState(ArrowKey::Up));
    EXPECT_FALSE(arrowKeyState(ArrowKey::Right));
    EXPECT_FALSE(arrowKeyState(ArrowKey::Down));
    // A query of one key leaves another key's pressed bit alone.
    hl::state().arrowPressed[int(ArrowKey::Down)] = true;
    // Called for its side effect alone: taking Right's pressed bit must not consume Down's.
    arrowKeyState(ArrowKey::Right);
    EXPECT_TRUE(arrowKeyState(ArrowKey::Down));
}

TEST_F(Headless, SleepAdvancesTheClockThenRunsTheHookSoModalLoopsEnd) {
    // Steps of 4 from here give F4, F8, FC, then 0, 4, 8 and 0x0C in the low byte, so the hook
    // lets go of the button on the seventh pass.
    hl::state().now = 0xFFFFFFF0u;  // the counter wraps like a 32-bit tick count
    hl::state().buttons = kButtonLeft;
    std::vector<uint32_t> seen;
    // The hook runs after the clock has moved, so the first value it sees is 0xFFFFFFF4 and not
    // the starting one.
    hl::state().onSleep = [&] {
        seen.push_back(tickCount());
        if (tickCount() == 0x0000000Cu) hl::state().buttons = 0;
    };
    int passes = 0;
    // The cap turns a hook that fails to release the button into a failed count instead of a hang.
    while ((mouseButtons() & kButtonLeft) && passes < 100) {
        sleepMilliseconds(4);
        ++passes;
    }
    EXPECT_EQ(passes, 7);
    EXPECT_EQ(seen.front(), 0xFFFFFFF4u);
    EXPECT_EQ(tickCount(), 0x0000000Cu);
    // Added as it stands, -5 would take the clock from 0x0C back to 7.
    sleepMilliseconds(-5);  // never runs the clock backwards
    EXPECT_EQ(tickCount(), 0x0000000Cu);
}

TEST_F(Headless, ASleepHookMayResetTheState) {
    // The hook wipes the state that holds it while it is still running, so sleepMilliseconds must
    // not rely on the stored function outliving the call. Afterwards the clock reads 0, not 10.
    hl::state().onSleep = [] { hl::reset(); };
    sleepMilliseconds(10);
    EXPECT_EQ(tickCount(), 0u);
    EXPECT_FALSE(hl::state().onSleep);
}

TEST_F(Headless, PointerMovesAndVisibilityAreRecorded) {
    setPointerScreenPosition({10, 20});
    showPointer(false);
    // The same position again still counts as a move, hence two entries in pointerMoves.
    setPointerScreenPosition({10, 20});
    showPointer(true);
    EXPECT_EQ(pointerScreenPosition().x, 10);
    EXPECT_EQ(pointerScreenPosition().y, 20);
    EXPECT_EQ(hl::state().pointerMoves.size(), 2u);
    EXPECT_EQ(hl::state().pointerShows, (std::vector<bool>{false, true}));
    EXPECT_TRUE(hl::state().pointerVisible);
}

TEST_F(Headless, ChildWindowIsRefusedWhereASystemWould) {
    // A null parent, a zero width and a negative height are refused one at a time, each with the
    // other arguments valid.
    EXPECT_EQ(createChildWindow(nullptr, 10, 10, nullptr), nullptr);
    EXPECT_EQ(createChildWindow(host, 0, 10, nullptr), nullptr);
    EXPECT_EQ(createChildWindow(host, 10, -1, nullptr), nullptr);
    hl::state().refuseWindows = true;
    EXPECT_EQ(createChildWindow(host, 10, 10, nullptr), nullptr);
    // A refusal must leave no window record behind.
    EXPECT_EQ(hl::lastWindow(), nullptr);
}

TEST_F(Headless, PresentCopiesTheClippedAreaOfAStridedBuffer) {
    RecordingEvents events;
    std::unique_ptr<ChildWindow> window(createChildWindow(host, 4, 3, &events));
    ASSERT_NE(window, nullptr);
    // A buffer wider than the window (stride 6), each pixel numbered by place.
    std::vector<uint32_t> buffer(6 * 3);
    for (int i = 0; i < 18; ++i) buffer[i] = 0x100 + i;
    // The buffer is addressed by window position, not from the corner of the area. Of the 5 by 5
    // area at (2, 1) only 2 by 2 fits, and its first pixel is entry 1 * 6 + 2 = 8, so 0x108.
    // Clipping also keeps the copy inside the buffer's three rows.
    window->present(buffer.data(), 6, 2, 1, 5, 5);  // runs past the right and bottom
    // Columns -3 to 0 are asked for and only column 0 lies in the window, so a single pixel,
    // 0x100, is copied.
    window->present(buffer.data(), 6, -3, 0, 4, 1); // starts left of the window
    const std::vector<uint32_t> expected = {0x100, 0,     0,     0,
                                            0,     0,     0x108, 0x109,
                                            0,     0,     0x10E, 0x10F};
    EXPECT_EQ(hl::lastWindow()->pixels, expected);
}

// Two invalidations before a pump merge into one paint, and that pump clears the request, so the
// next one paints nothing.
TEST_F(Headless, InvalidatePaintsOnceAtTheNextPump) {
    RecordingEvents events;
    std::unique_ptr<ChildWindow> window(createChildWindow(host, 4, 3, &events));
    window->pumpEvents();
    EXPECT_EQ(events.paints, 0);
    window->invalidate();
    window->invalidate();
    window->pumpEvents();
    window->pumpEvents();
    EXPECT_EQ(events.paints, 1);
}

TEST_F(Headless, PressAndWheelArriveInWindowPixelsWithThePointerThere) {
    RecordingEvents events;
    std::unique_ptr<ChildWindow> window(createChildWindow(host, 320, 255, &events));
    hl::WindowRecord* record = hl::lastWindow();
    // Moves the window on the scripted screen, so that window and screen coordinates differ in the
    // checks below.
    record->origin = {100, 50};
    EXPECT_EQ(window->screenOrigin().x, 100);

    // The handler gets the point in window pixels, while the shared pointer moves to the matching
    // screen point: 100 + 7 = 107 and 50 + 9 = 59.
    hl::press(record, {7, 9}, kButtonLeft | kModifierShift);
    ASSERT_EQ(events.presses.size(), 1u);
    EXPECT_EQ(events.presses[0].first.x, 7);
    EXPECT_EQ(events.presses[0].first.y, 9);
    EXPECT_EQ(events.presses[0].second, kButtonLeft | kModifierShift);
    EXPECT_EQ(pointerScreenPosition().x, 107);
    EXPECT_EQ(pointerScreenPosition().y, 59);

    // The window position is the screen point less the origin and is not clamped: 90 - 100 = -10.
    hl::state().pointerScreen = {90, 60};  // left of the window
    EXPECT_EQ(window->pointerPosition().x, -10);
    EXPECT_EQ(window->pointerPosition().y, 10);

    hl::wheel(record, {1, 1}, -1.0f, 0);
    EXPECT_EQ(events.wheels, std::vector<float>{-1.0f});
}

// Reads as the controls' drag loops do: the buttons, then the pointer, then an idle
// pass, for as long as the left button is down.
struct DragReader : WindowEvents {
    struct Read {
        int buttons;
        Point where;
        bool operator==(const Read& other) const {
            return buttons == other.buttons && where.x == other.where.x && where.y == other.where.y;
        }
    };
    // Set after creation, because createChildWindow needs the handler before the window exists. It
    // must be set before a press or wheel arrives.
    ChildWindow* window = nullptr;
    std::vector<Read> reads;
    void onPaint() override {}
    void onMouseDown(Point, int) override {
        // The limit ends the loop even if the button is never seen to go up.
        for (int pass = 0; pass < 20; ++pass) {
            // The button word is read before the pointer, and the order matters: queued events are
            // taken as these reads go on, and both values of one pass must describe the same
            // event.
            const int buttons = mouseButtons();
            reads.push_back({buttons, window->pointerPosition()});
            // The pass that sees the button up is recorded first, so the list ends with the
            // released state.
            if (!(buttons & kButtonLeft)) return;
            // While a press is handled, this pump must leave queued pointer events for the reads
            // to take. Outside a press it discards them.
            window->pumpEvents();
            sleepMilliseconds(4);
        }
    }
    void onWheel(Point, float, int) override {
        // Read twice to show that a second read gets the wheel's own word and point again.
        reads.push_back({mouseButtons(), window->pointerPosition()});
        reads.push_back({mouseButtons(), window->pointerPosition()});
    }
};

// Lets a failed comparison print readable values. The test library finds it by argument type, so
// it must stay in the namespace of DragReader.
void PrintTo(const DragReader::Read& read, std::ostream* out) {
    *out << "{" << read.buttons << " at " << read.where.x << "," << read.where.y << "}";
}

TEST_F(Headless, ReadsDuringAPressTakeItsEventsInOrderThenTheLiveState) {
    using Kind = PointerEvent::Kind;
    constexpr int L = kButtonLeft, S = kModifierShift, C = kModifierControl;
    struct Case {
        const char* name;
        int pressed;
        std::vector<PointerEvent> pending;
        std::vector<DragReader::Read> expected;
    };
    // A queued event holds its point and the word after it; a press or release also names the
    // button that changed. A release takes two reads: its point with the old word, then the same
    // point with the new one. In the last case, letting go of the right button at (6, 7) reads as
    // left and right, then as left alone.
    const Case cases[] = {
        {"a click over before it is handled", L, {{Kind::Release, {5, 6}, 0, L}},
         {{L, {5, 6}}, {L, {5, 6}}, {0, {5, 6}}}},
        {"with Ctrl", L | C, {{Kind::Release, {5, 6}, C, L}}, {{L | C, {5, 6}}, {L | C, {5, 6}}, {C, {5, 6}}}},
        {"motion runs taken as their last, up to a change of word, then the release point",
         L,
         {{Kind::Motion, {7, 8}, L}, {Kind::Motion, {9, 9}, L}, {Kind::Motion, {9, 12}, L | S},
          {Kind::Release, {12, 3}, S, L}},
         {{L, {5, 6}}, {L, {9, 9}}, {L | S, {9, 12}}, {L | S, {12, 3}}, {S, {12, 3}}}},
        {"another button goes down and up inside the drag", L,
         {{Kind::Press, {6, 6}, L | kButtonRight}, {Kind::Release, {6, 7}, L, kButtonRight},
          {Kind::Release, {6, 8}, 0, L}},
         {{L, {5, 6}}, {L | kButtonRight, {6, 6}}, {L | kButtonRight, {6, 7}}, {L, {6, 7}}, {L, {6, 8}}, {0, {6, 8}}}},
    };
    for (const Case& c : cases) {
        hl::reset();
        // Declared before the window so that it is destroyed after it and the window's handler
        // stays valid throughout.
        DragReader reader;
        std::unique_ptr<ChildWindow> window(createChildWindow(host, 20, 20, &reader));
        reader.window = window.get();
        hl::WindowRecord* record = hl::lastWindow();
        // Queued before the press, because hl::press runs the whole drag loop before it returns.
        record->pointerEvents.assign(c.pending.begin(), c.pending.end());
        hl::press(record, {5, 6}, c.pressed);
        EXPECT_EQ(reader.reads, c.expected) << c.name;
        EXPECT_TRUE(record->pointerEvents.empty()) << c.name;
    }

    // Nothing pending: the scripted live state, read afresh at every pass.
    hl::reset();
    DragReader reader;
    std::unique_ptr<ChildWindow> window(createChildWindow(host, 20, 20, &reader));
    reader.window = window.get();
    int sleeps = 0;
    // The first sleep moves the pointer and the second lifts the button, which gives the three
    // reads expected below.
    hl::state().onSleep = [&] {
        if (++sleeps == 1) hl::state().pointerScreen = {15, 2};
        if (sleeps == 2) hl::state().buttons = 0;
    };
    // The press's own word serves the first read only. With nothing queued, later reads come from
    // this live value, and without it the drag would end on the second pass.
    hl::state().buttons = L;
    hl::press(hl::lastWindow(), {5, 6}, L);
    EXPECT_EQ(reader.reads, (std::vector<DragReader::Read>{{L, {5, 6}}, {L, {15, 2}}, {0, {15, 2}}}));

    // The helper for the first case.
    reader.reads.clear();
    // Acts as a press with its release already queued at the same point. Only the button leaves
    // the word, so Ctrl is still there in the last read.
    hl::click(hl::lastWindow(), {3, 4}, L | C);
    EXPECT_EQ(reader.reads, (std::vector<DragReader::Read>{{L | C, {3, 4}}, {L | C, {3, 4}}, {C, {3, 4}}}));
}

TEST_F(Headless, AWheelTurnAnswersItsOwnWordAndAPumpOutsideAPressDropsPointerEvents) {
    DragReader reader;
    std::unique_ptr<ChildWindow> window(createChildWindow(host, 20, 20, &reader));
    reader.window = window.get();
    hl::WindowRecord* record = hl::lastWindow();
    // Queued to show that reads made during a wheel turn leave it alone; it goes only with the
    // pump further down.
    record->pointerEvents.push_back({PointerEvent::Kind::Release, {1, 1}, 0, kButtonLeft});
    hl::wheel(record, {4, 4}, 1.0f, kModifierShift);
    EXPECT_EQ(reader.reads, (std::vector<DragReader::Read>{{kModifierShift, {4, 4}}, {kModifierShift, {4, 4}}}));
    EXPECT_EQ(record->pointerEvents.size(), 1u);
    window->pumpEvents();
    EXPECT_TRUE(record->pointerEvents.empty());
    // Outside any handling the reads are live.
    hl::state().buttons = kButtonRight;
    EXPECT_EQ(mouseButtons(), kButtonRight);
}

// Owns its window so that the handler can destroy it in the middle of a press.
struct ClosingReader : WindowEvents {
    std::unique_ptr<ChildWindow> window;
    std::vector<int> reads;
    void onPaint() override {}
    void onMouseDown(Point, int) override {
        reads.push_back(mouseButtons());
        window.reset();  // as an editor closed from inside its own drag
        reads.push_back(mouseButtons());
    }
    void onWheel(Point, float, int) override {}
};

TEST_F(Headless, AWindowDestroyedWhileItsPressIsHandledEndsTheDrag) {
    ClosingReader closing;
    closing.window.reset(createChildWindow(host, 20, 20, &closing));
    // The live state keeps the left button down, so the 0 in the second read can come only from
    // the window's destruction.
    hl::state().buttons = kButtonLeft;
    hl::WindowRecord* record = hl::lastWindow();
    hl::press(record, {1, 1}, kButtonLeft);
    EXPECT_EQ(closing.reads, (std::vector<int>{kButtonLeft, 0}));
}

TEST_F(Headless, CursorIsKeptPerWindowAndRecorded) {
    std::unique_ptr<ChildWindow> window(createChildWindow(host, 4, 4, nullptr));
    window->setCursor(Cursor::SizeNorthSouth);
    // The record holds the window's current shape, while cursorChanges logs each change in order.
    EXPECT_EQ(hl::lastWindow()->cursor, Cursor::SizeNorthSouth);
    window->setCursor(Cursor::Arrow);
    EXPECT_EQ(hl::state().cursorChanges,
              (std::vector<Cursor>{Cursor::SizeNorthSouth, Cursor::Arrow}));
}

TEST_F(Headless, FocusWalkFactsComeFromFakeAndCreatedWindows) {
    const WindowHandle top = hl::addFakeWindow(nullptr, {800, 600}, true);
    const WindowHandle panel = hl::addFakeWindow(top, {340, 280}, false);
    ASSERT_NE(top, panel);
    std::unique_ptr<ChildWindow> window(createChildWindow(panel, 320, 255, nullptr));
    // Copied now because it is still needed after the window is destroyed, when it must answer
    // like an unknown handle.
    const WindowHandle frame = window->handle();
    EXPECT_EQ(hl::lastWindow()->handle, frame);

    EXPECT_EQ(parentWindow(frame), panel);
    EXPECT_EQ(parentWindow(panel), top);
    EXPECT_EQ(parentWindow(top), nullptr);
    EXPECT_TRUE(hasTitleBar(top));
    EXPECT_FALSE(hasTitleBar(panel));
    EXPECT_FALSE(hasTitleBar(frame));
    EXPECT_EQ(windowSize(frame).width, 320);
    EXPECT_EQ(windowSize(panel).height, 280);
    hl::state().focus = top;
    EXPECT_EQ(focusWindow(), top);

    // Unknown windows have no parent, no title bar and no size.
    const WindowHandle stranger = reinterpret_cast<WindowHandle>(0x7777);
    EXPECT_EQ(parentWindow(stranger), nullptr);
    EXPECT_FALSE(hasTitleBar(stranger));
    EXPECT_EQ(windowSize(stranger).width, 0);

    // A destroyed window leaves the walk and the list of live windows.
    window.reset();
    EXPECT_EQ(windowSize(frame).width, 0);
    EXPECT_EQ(hl::lastWindow(), nullptr);
}

TEST_F(Headless, ResetForgetsLiveWindowsWhichMayStillBeDestroyed) {
    std::unique_ptr<ChildWindow> first(createChildWindow(host, 4, 4, nullptr));
    hl::reset();
    EXPECT_EQ(hl::lastWindow(), nullptr);
    std::unique_ptr<ChildWindow> second(createChildWindow(host, 5, 5, nullptr));
    // This window's record was already dropped by the reset. Its destructor must cope with that
    // and leave the second window's record in place.
    first.reset();
    ASSERT_EQ(hl::state().windows.size(), 1u);
    EXPECT_EQ(hl::lastWindow()->size.width, 5);
}

TEST_F(Headless, MenuRecordsCopiesOfTheItemsAndAnswersTheScript) {
    // A writable array, so that the text can be overwritten once the menu call has returned.
    char first[8] = "Linear";
    const MenuItem items[] = {{1, first, false}, {0, nullptr, false}, {2, "Techno", true}};
    hl::state().menuAnswer = 2;
    EXPECT_EQ(popupMenu(items, 3, {300, 120}), 2);
    std::strcpy(first, "gone");  // the caller's text goes away after the menu
    // A second record may make the list of menus move its elements. The text pointers in the first
    // record's items must then still lead to that record's own strings.
    popupMenu(items, 1, {0, 0});  // another record must not move the first one's texts

    const hl::MenuRecord& menu = hl::state().menus.front();
    // The separator's null text is recorded as an empty string.
    EXPECT_EQ(menu.itemTexts, (std::vector<std::string>{"Linear", "", "Techno"}));
    EXPECT_STREQ(menu.items[0].text, "Linear");
    EXPECT_EQ(menu.items[1].command, 0);
    EXPECT_TRUE(menu.items[2].checked);
    EXPECT_EQ(menu.anchor.x, 300);
    EXPECT_EQ(menu.anchor.y, 120);
}

TEST_F(Headless, MessageBoxesAreRecordedInOrder) {
    messageBox("Error", "CEffect::setParameter function!\nID: 7\n");
    // Null caption and text are accepted; the text is recorded as empty.
    messageBox(nullptr, nullptr);
    ASSERT_EQ(hl::state().messageBoxes.size(), 2u);
    EXPECT_EQ(hl::state().messageBoxes[0].caption, "Error");
    EXPECT_EQ(hl::state().messageBoxes[0].text, "CEffect::setParameter function!\nID: 7\n");
    EXPECT_EQ(hl::state().messageBoxes[1].text, "");
}

TEST_F(Headless, BitmapsAreFoundByResourceNumber) {
    EXPECT_EQ(loadBitmapResource(101), (std::vector<uint8_t>{'B', 'M', 1, 2, 3}));
    EXPECT_EQ(loadBitmapResource(107).size(), 3u);
    // A number that is not in the table gives an empty vector.
    EXPECT_TRUE(loadBitmapResource(102).empty());
}

}  // namespace
