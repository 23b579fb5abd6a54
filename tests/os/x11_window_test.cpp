// The X11 backend against a real server: windows, input, focus walk, menu and
// message box.
#include "tests/os/x11_fixture.h"

#include <X11/Xutil.h>

#include <cstring>
#include <thread>

namespace {

using namespace x11test;

TEST_F(X11Window, PresentedPixelsAreWhatTheServerShows) {
    // A pattern that tells every pixel apart, in a buffer wider than the window.
    const int stride = kWidth + 8;
    // Rows are 72 pixels apart, 8 more than the window shows, so a backend that stepped by the
    // window's width would shear the picture and fail the comparison.
    std::vector<uint32_t> buffer(size_t(stride) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // In the shown columns no field overflows its byte: x * 4 reaches 252, y * 5 reaches 235
        // and x ^ y reaches 63. Pixel (10, 12) becomes 0x283C06. Columns 64 to 71 do spill past
        // the red byte, which is harmless because they lie outside the window.
        for (int x = 0; x < stride; ++x) buffer[size_t(y) * stride + x] = uint32_t(x * 4) << 16 | uint32_t(y * 5) << 8 | uint32_t(x ^ y);
    }
    child->present(buffer.data(), stride, 0, 0, kWidth, kHeight);
    // Then only a part changes; the area given past the edge is clipped.
    std::vector<uint32_t> patch(buffer.size(), 0x00FF8800);
    // The area would run to (80, 60), past both the window and the buffer. Clipped to 64 by 48 it
    // leaves 4 columns and 8 rows, so 32 pixels turn orange.
    child->present(patch.data(), stride, 60, 40, 20, 20);

    // The backend's requests travel on its own connection, which the server may
    // serve after this one's: read back until the picture settles.
    int wrong = 0;
    const auto presented = [&] {
        XImage* image = XGetImage(display, childId, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
        if (image == nullptr) return false;
        wrong = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const uint32_t expected = (x >= 60 && y >= 40) ? 0xFF8800 : buffer[size_t(y) * stride + x];
                // The top byte is masked off because it holds no colour and the server may return
                // anything in it.
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != expected) ++wrong;
            }
        }
        XDestroyImage(image);
        return wrong == 0;
    };
    // The result is dropped because the count of wrong pixels from the last read, checked next,
    // says more in a failure than a plain false would.
    waitUntil(presented);
    EXPECT_EQ(wrong, 0);
}

TEST_F(X11Window, ExposureAndInvalidatePaintAtThePump) {
    // The pump sits inside the condition because the exposure arrives from the server at its own
    // time and is turned into a paint there. The pump after it has nothing pending and must not
    // paint again.
    ASSERT_TRUE(waitUntil([&] { child->pumpEvents(); return events.paints > 0; }));
    const int painted = events.paints;
    child->pumpEvents();
    EXPECT_EQ(events.paints, painted);
    child->invalidate();
    child->pumpEvents();
    EXPECT_EQ(events.paints, painted + 1);
}

TEST_F(X11Window, PressesAndWheelReachTheEventsWithTheButtonWord) {
    struct Case {
        const char* keys;  // held around the click
        int button;
        int expected;
    };
    // X numbers the buttons 1 left, 2 middle and 3 right. The words are compared for equality, so
    // a stray modifier or a second button fails the case as surely as a missing one.
    const Case cases[] = {{"", 1, os::kButtonLeft},
                          {"shift", 3, os::kButtonRight | os::kModifierShift},
                          {"ctrl", 2, os::kButtonMiddle | os::kModifierControl},
                          {"alt", 1, os::kButtonLeft | os::kModifierAlt}};
    const os::Point at = onChild(10, 12);
    xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
    for (const Case& c : cases) {
        const std::string keys = c.keys;
        // Shift with button 3 gives "keydown shift click 3 keyup shift". The command finishes
        // before the pump below runs, so button and key are both up again by then, and the word
        // has to come from the press event instead of the live state.
        xdotool((keys.empty() ? "" : "keydown " + keys + " ") + "click " + std::to_string(c.button) +
                (keys.empty() ? "" : " keyup " + keys));
        const size_t before = events.presses.size();
        ASSERT_TRUE(waitUntil([&] { child->pumpEvents(); return events.presses.size() > before; })) << c.button;
        EXPECT_EQ(events.presses.back().first.x, 10);
        EXPECT_EQ(events.presses.back().first.y, 12);
        EXPECT_EQ(events.presses.back().second, c.expected) << "button " << c.button << " with " << keys;
    }
    // X reports wheel steps as clicks of button 4 (up) and button 5 (down), which must arrive as
    // distances of 1 and -1 and not as presses.
    xdotool("click 4 click 5");
    ASSERT_TRUE(waitUntil([&] { child->pumpEvents(); return events.wheels.size() == 2; }));
    EXPECT_EQ(events.wheels, (std::vector<float>{1.0f, -1.0f}));
}

// The child window with a reader for its presses, on the fixture's host window.
class X11Drag : public X11Window {
protected:
    void SetUp() override {
        X11Window::SetUp();
        // A failed assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with no display or window.
        if (HasFatalFailure()) return;
        // The new child is created before the old one is destroyed, as reset takes the finished
        // pointer. The id and the reader's window pointer must then be renewed: the reader
        // dereferences that pointer on its first press.
        child.reset(os::createChildWindow(reinterpret_cast<os::WindowHandle>(top), kWidth, kHeight, &reader));
        ASSERT_NE(child, nullptr);
        reader.window = child.get();
        childId = reinterpret_cast<Window>(child->handle());
        ASSERT_TRUE(waitUntil([&] { return viewable(display, childId); }));
    }

    // Moves the pointer to a point of the child, runs the gestures, and lets one pump
    // handle whatever they left queued.
    void gesture(int x, int y, const std::string& gestures) {
        const os::Point at = onChild(x, y);
        xdotool("mousemove " + std::to_string(at.x) + " " + std::to_string(at.y));
        xdotool(gestures);
        // The pump that delivers the press does not return until the reader's loop ends, so on
        // return the whole drag has been recorded. The wait looks for a non-empty list, so a
        // caller making several gestures must clear the reads in between.
        ASSERT_TRUE(waitUntil([&] { child->pumpEvents(); return !reader.reads.empty(); }));
    }

    // A read with no buttons at (10, 12) becomes "0@10,12 ". The trailing space is part of the
    // format, and the expected strings carry it too.
    std::string readsText() const {
        std::string text;
        for (const DragReader::Read& r : reader.reads)
            text += std::to_string(r.buttons) + "@" + std::to_string(r.where.x) + "," + std::to_string(r.where.y) + " ";
        return text;
    }

    // TearDown destroys the child window before the fixture's members go, so the reader outlives
    // the window that reports to it.
    DragReader reader;
};

TEST_F(X11Drag, AClickOverBeforeItsPressIsHandledIsStillAPressThenARelease) {
    constexpr int L = os::kButtonLeft, C = os::kModifierControl;
    struct Case {
        const char* gestures;
        std::string expected;
    };
    // The button is physically up before the first pump, so the live state alone would show no
    // press at all. The reader must still see it down on two passes and then up. With Control, the
    // last read keeps the modifier because the key was released after the button.
    const Case cases[] = {{"click 1", std::to_string(L) + "@10,12 " + std::to_string(L) + "@10,12 0@10,12 "},
                          {"keydown ctrl click 1 keyup ctrl", std::to_string(L | C) + "@10,12 " +
                                                                  std::to_string(L | C) + "@10,12 " +
                                                                  std::to_string(C) + "@10,12 "}};
    for (const Case& c : cases) {
        reader.reads.clear();
        gesture(10, 12, c.gestures);
        EXPECT_EQ(readsText(), c.expected) << c.gestures;
    }
}

TEST_F(X11Drag, QueuedMotionIsTakenInOrderAndTheDragEndsAtTheReleasePoint) {
    const os::Point a = onChild(20, 5), b = onChild(30, 40), d = onChild(3, 44);
    const auto to = [](os::Point p) { return " mousemove " + std::to_string(p.x) + " " + std::to_string(p.y); };
    // The whole chain is queued before the first pump. The stop at (20, 5) must not show up,
    // because (30, 40) overtakes it in the same run. The drag then ends at (3, 44) with Shift
    // still set, as the key comes up after the button.
    gesture(10, 12, "mousedown 1" + to(a) + to(b) + " keydown shift" + to(d) + " mouseup 1 keyup shift");
    const int L = os::kButtonLeft, S = os::kModifierShift;
    // Unshifted motion runs together; Shift starts a run of its own.
    EXPECT_EQ(readsText(), std::to_string(L) + "@10,12 " + std::to_string(L) + "@30,40 " + std::to_string(L | S) +
                               "@3,44 " + std::to_string(L | S) + "@3,44 " + std::to_string(S) + "@3,44 ");
}

TEST_F(X11Drag, AHeldDragFollowsTheLiveStateUntilTheRelease) {
    // This runs inside the press handler, after the first read has seen the button down. The
    // command blocks until the button is up, so the loop's next pump comes after both the move and
    // the release.
    reader.duringDrag = [&] {
        const os::Point to = onChild(40, 30);
        xdotool("mousemove " + std::to_string(to.x) + " " + std::to_string(to.y) + " sleep 0.2 mouseup 1");
    };
    gesture(10, 12, "mousedown 1");
    ASSERT_GE(reader.reads.size(), 3u) << readsText();
    EXPECT_EQ(reader.reads.front().buttons, os::kButtonLeft);
    EXPECT_EQ(reader.reads.back().buttons, 0);
    EXPECT_EQ(reader.reads.back().where.x, 40);
    EXPECT_EQ(reader.reads.back().where.y, 30);
    // The last read is left out because it is the release. Writing i + 1 < size also avoids the
    // unsigned wrap that size - 1 would give on an empty list.
    for (size_t i = 0; i + 1 < reader.reads.size(); ++i) EXPECT_EQ(reader.reads[i].buttons, os::kButtonLeft) << i;
}

TEST_F(X11Drag, AHostWindowDestroyedDuringADragEndsItThoughTheButtonIsHeld) {
    reader.duringDrag = [&] {
        // Destroying the top-level window destroys the child with it. The sync makes sure the
        // server has done so before the drag loop pumps again.
        XDestroyWindow(display, top);
        XSync(display, False);
    };
    gesture(10, 12, "mousedown 1");
    EXPECT_EQ(reader.reads.back().buttons, 0) << readsText();
    // The button is still held, so the loop can end early just by the backend reporting it as up.
    // Otherwise it would run its full 2000 passes, at least eight seconds of sleeping.
    EXPECT_LT(reader.reads.size(), 100u) << "the drag went on in a window that is gone";
    // Pumping, presenting and asking for the pointer must all survive the loss of the window, and
    // the position must stay at the last known x of 10.
    child->pumpEvents();
    child->present(std::vector<uint32_t>(kWidth * kHeight).data(), kWidth, 0, 0, kWidth, kHeight);
    EXPECT_EQ(child->pointerPosition().x, 10);
    // The server's button state outlives this test, so the button is released for the tests that
    // follow.
    xdotool("mouseup 1");
    child.reset();
    // TearDown destroys whatever id is in top. Destroying the dead one again would raise a
    // BadWindow error, which ends the process under Xlib's default handler.
    top = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0);  // for TearDown
}

TEST_F(X11Window, LiveButtonsAndPointerPosition) {
    os::setPointerScreenPosition(onChild(20, 30));
    EXPECT_EQ(os::pointerScreenPosition().x, onChild(20, 30).x);
    EXPECT_EQ(os::pointerScreenPosition().y, onChild(20, 30).y);
    EXPECT_EQ(child->pointerPosition().x, 20);
    EXPECT_EQ(child->pointerPosition().y, 30);
    // The child sits at the corner of a top-level window created at (50, 40). This holds as long
    // as no window manager moves or frames that window.
    EXPECT_EQ(child->screenOrigin().x, 50);  // the top-level window's place, no border
    EXPECT_EQ(child->screenOrigin().y, 40);

    xdotool("keydown ctrl mousedown 1");
    EXPECT_TRUE(waitUntil([] { return os::mouseButtons() == (os::kButtonLeft | os::kModifierControl); }));
    xdotool("mouseup 1 keyup ctrl");
    EXPECT_TRUE(waitUntil([] { return os::mouseButtons() == 0; }));
}

TEST_F(X11Window, FocusWalkFacts) {
    const auto handle = [](Window w) { return reinterpret_cast<os::WindowHandle>(w); };
    EXPECT_EQ(os::parentWindow(child->handle()), handle(top));
    EXPECT_EQ(os::parentWindow(handle(top)), nullptr);
    EXPECT_TRUE(os::hasTitleBar(handle(top)));
    EXPECT_FALSE(os::hasTitleBar(child->handle()));
    EXPECT_EQ(os::windowSize(child->handle()).width, kWidth);
    EXPECT_EQ(os::windowSize(child->handle()).height, kHeight);
    EXPECT_EQ(os::windowSize(handle(top)).width, 400);

    // X refuses the focus to a window that is not viewable, which is why SetUp waits for that
    // state. The sync is needed because the backend asks over another connection.
    XSetInputFocus(display, top, RevertToParent, CurrentTime);
    XSync(display, False);
    EXPECT_EQ(os::focusWindow(), handle(top));

    // A window asking for no decorations has no title bar.
    const long noDecorations[5] = {2, 0, 0, 0, 0};
    const Atom hints = XInternAtom(display, "_MOTIF_WM_HINTS", False);
    // Xlib takes 32-bit property data as an array of long, even where long has 64 bits. The first
    // field, 2, marks the decorations field as valid, and the third, 0, asks for none.
    XChangeProperty(display, top, hints, hints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(noDecorations), 5);
    XSync(display, False);
    EXPECT_FALSE(os::hasTitleBar(handle(top)));

    // A window that does not exist is answered, not fatal.
    const os::WindowHandle gone = handle(top + 0x7FFF);
    EXPECT_EQ(os::parentWindow(gone), nullptr);
    EXPECT_FALSE(os::hasTitleBar(gone));
    EXPECT_EQ(os::windowSize(gone).width, 0);
    EXPECT_EQ(os::createChildWindow(gone, 10, 10, nullptr), nullptr);
}

TEST_F(X11Window, FocusAnywhereInTheTopLevelWindowCountsForItsChildren) {
    // An InputOnly window must have depth 0 and border 0. At (-1, -1) and one pixel in size it
    // lies outside its parent's visible area, yet it counts as viewable and so can take the focus.
    const Window hidden = XCreateWindow(display, top, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    XMapWindow(display, hidden);
    const Window otherTop = XCreateSimpleWindow(display, DefaultRootWindow(display), 500, 40, 100, 100, 0, 0, 0);
    XMapWindow(display, otherTop);
    XSync(display, False);
    ASSERT_TRUE(waitUntil([&] { return viewable(display, hidden) && viewable(display, otherTop); }));
    struct Case {
        const char* name;
        Window focus;
        bool counts;
    };
    for (const Case& c : {Case{"top level", top, true}, Case{"the child itself", childId, true},
                          Case{"a hidden window of the top level", hidden, true},
                          Case{"another top level", otherTop, false}, Case{"the root", DefaultRootWindow(display), false}}) {
        XSetInputFocus(display, c.focus, RevertToParent, CurrentTime);
        XSync(display, False);
        EXPECT_EQ(os::topLevelFocusCounts(child->handle()), c.counts) << c.name;
    }
    // This window hangs off the root, so it needs its own cleanup, while the hidden one goes with
    // the top-level window in TearDown.
    XDestroyWindow(display, otherTop);
    EXPECT_FALSE(os::topLevelFocusCounts(reinterpret_cast<os::WindowHandle>(top + 0x7FFF)));
}

TEST_F(X11Window, ArrowKeysAreDownNowOrPressedSinceTheLastQuery) {
    XSetInputFocus(display, childId, RevertToParent, CurrentTime);
    XSync(display, False);
    // A press and release between two queries is seen once.
    xdotool("key Left");
    // The query that ends the wait also uses up the key press, so the next one must answer false
    // straight away.
    EXPECT_TRUE(waitUntil([] { return os::arrowKeyState(os::ArrowKey::Left); }));
    EXPECT_FALSE(os::arrowKeyState(os::ArrowKey::Left));
    EXPECT_FALSE(os::arrowKeyState(os::ArrowKey::Right));
    // A held key is seen at every query until it is released.
    xdotool("keydown Up");
    EXPECT_TRUE(waitUntil([] { return os::arrowKeyState(os::ArrowKey::Up); }));
    EXPECT_TRUE(os::arrowKeyState(os::ArrowKey::Up));
    xdotool("keyup Up");
    // The press may still be pending as "since the last query", so a first true after the release
    // is allowed and the wait asks again.
    EXPECT_TRUE(waitUntil([] { return !os::arrowKeyState(os::ArrowKey::Up); }));
}

// The first viewable window on top of the root that the condition accepts.
Window findTopWindow(Display* display, const std::function<bool(Window)>& accept) {
    // XQueryTree lists children from the bottom of the stack up, so among several matches the
    // lowest wins. The answer is 0, which is no window's id, when nothing matches or the query
    // fails.
    Window root, parent, *children = nullptr, found = 0;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    for (unsigned i = 0; i < count && !found; ++i) {
        if (viewable(display, children[i]) && accept(children[i])) found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// Runs an action against the menu or dialog from another connection while the
// backend sits in its modal loop on this thread.
class Helper {
public:
    // The thread starts here and opens its own connection, because a Display cannot be shared
    // between threads without Xlib's locking. The action is copied into the thread, though what it
    // captured by reference must outlive the helper.
    explicit Helper(std::function<void(Display*)> action)
        : thread([action] {
              Display* display = XOpenDisplay(nullptr);
              action(display);
              XCloseDisplay(display);
          }) {}
    ~Helper() { thread.join(); }

private:
    std::thread thread;
};

TEST_F(X11Window, PopupMenuAnswersTheClickedItemAndZeroOtherwise) {
    const os::MenuItem items[] = {{7, "Linear", false}, {42, "Techno", true}, {9, "Rock", false}};
    const os::MenuItem withSeparator[] = {{7, "Linear", false}, {0, nullptr, false}, {9, "Rock", false}};
    struct Case {
        const os::MenuItem* items;
        const char* action;  // "middle": a click on the middle row; "outside"; else keys
        int expected;
    };
    // The middle row is the second item, so a click there answers 42, or nothing when that row is
    // the separator. The keyboard case first moves the pointer away from the menu, so that two
    // presses of Down select the second row.
    const Case cases[] = {{items, "middle", 42},
                          {items, "key Escape", 0},
                          {items, "outside", 0},
                          {withSeparator, "middle", 0},
                          {items, "mousemove 5 5 key Down key Down key Return", 42}};
    const auto findMenu = [](Display* d) {
        return findTopWindow(d, [d](Window w) {
            // Menus bypass the window manager through override_redirect, and the fixture's own
            // windows do not set it, so the flag tells them apart.
            XWindowAttributes a{};
            return XGetWindowAttributes(d, w, &a) && a.override_redirect;
        });
    };
    for (const Case& c : cases) {
        int answer = -1;
        {
            // The helper must be running before popupMenu blocks this thread. The inner block
            // joins it before the answer is checked and before the captured variables go.
            Helper helper([&](Display* d) {
                Window menu = 0;
                waitUntil([&] { return (menu = findMenu(d)) != 0; });
                XWindowAttributes a{};
                XGetWindowAttributes(d, menu, &a);
                const std::string action = c.action;
                if (action == "middle") {
                    xdotool("mousemove " + std::to_string(a.x + a.width / 2) + " " +
                            std::to_string(a.y + a.height / 2) + " click 1");
                } else if (action == "outside") {
                    xdotool("mousemove 5 5 click 1");
                } else {
                    xdotool(action);
                }
                if (c.items == withSeparator) {
                    // A click on a separator picks nothing and leaves the menu open.
                    os::sleepMilliseconds(100);
                    EXPECT_NE(findMenu(d), 0u);
                    // The separator click left the menu open, so without this key popupMenu would
                    // never return.
                    xdotool("key Escape");
                }
            });
            answer = os::popupMenu(c.items, 3, {300, 300});
        }
        EXPECT_EQ(answer, c.expected) << c.action;
    }
}

TEST_F(X11Window, MessageBoxShowsTheCaptionAndTextAndClosesOnReturn) {
    int dialogHeight = 0;
    {
        Helper helper([&](Display* d) {
            Window dialog = 0;
            waitUntil([&] {
                dialog = findTopWindow(d, [d](Window w) {
                    char* name = nullptr;
                    const bool match = XFetchName(d, w, &name) && std::strcmp(name, "Error") == 0;
                    if (name) XFree(name);
                    return match;
                });
                // Return goes to the window with the focus, so finding the dialog is not enough. A
                // key sent too early would miss it and leave messageBox waiting.
                Window focus = 0;
                int revert;
                XGetInputFocus(d, &focus, &revert);
                return dialog != 0 && focus == dialog;
            });
            XWindowAttributes a{};
            XGetWindowAttributes(d, dialog, &a);
            dialogHeight = a.height;
            xdotool("key Return");
        });
        os::messageBox("Error", "CEffect::setParameter function!\nDEBUG INFO: 4\nID: 7\nValue: 0.50000\n");
    }
    // The helper thread wrote the height, and its join at the end of the block makes reading it
    // here free of a race. It must exceed 52 pixels.
    EXPECT_GT(dialogHeight, 4 * 13);  // room for the four lines of text
}

}  // namespace
