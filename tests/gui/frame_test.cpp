/*
 * Checks CFrame on the headless system, where windows, pointer, clock and sleep are simulated and
 * can be inspected. Input goes in through the frame or its window record and is observed by
 * RecordingView, while SolidView shows what was drawn and how often. Drawing has two stages that
 * the tests keep apart: views draw into the frame's own pixels, and those are then presented to
 * the window. The last tests follow edit and idle calls through the editor to a recorded host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/bitmap.h"
#include "platform/gui/frame.h"
#include "platform/gui/gui_editor.h"
#include "platform/os/headless.h"
#include "tests/gui/host_recorder.h"

namespace {

// A view that notes which presses and wheel turns reached it.
class RecordingView : public CView {
public:
    RecordingView(const CRect& size, std::string name, std::vector<std::string>& log)
        : CView(size), name(std::move(name)), log(log) {}
    void mouse(CDrawContext*, CPoint& where) override {
        log.push_back(name + " " + std::to_string(where.x) + "," + std::to_string(where.y));
    }
    // Returning true reports the turn as handled, and this is what the frame's wheel() hands back.
    bool onWheel(CDrawContext*, const CPoint&, float distance) override {
        log.push_back(name + " wheel " + std::to_string(int(distance)));
        return true;
    }
    std::string name;
    // The log is shared by all views of a test, so its order is the order of the calls. It must
    // outlive the views, which is why tests declare it before the frame.
    std::vector<std::string>& log;
};

// A view that fills its rectangle in one colour.
class SolidView : public CView {
public:
    SolidView(const CRect& size, uint32_t colour) : CView(size), colour(colour) {}
    // Counts each call, painted or not. With paints switched off the pixels stay as they were,
    // which lets a test see what the frame put under the view.
    void draw(CDrawContext* context) override {
        context->setFillColor(fromPixel(colour));
        if (paints) context->fillRect(size);
        ++draws;
    }
    uint32_t colour;
    bool paints = true;
    int draws = 0;
};

// Resets the headless system on both sides of a test, so that windows, clock and refusal settings
// do not carry over. TearDown runs after the test body's local frames have been destroyed.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override { os::headless::reset(); }
    void TearDown() override { os::headless::reset(); }
    int parent = 0;  // a stand-in for the host's window
};

}  // namespace

TEST_F(FrameTest, PressGoesToTheLastAddedEnabledViewContainingThePoint) {
    std::vector<std::string> log;
    CFrame frame(CRect(0, 0, 100, 100), nullptr, nullptr);
    frame.addView(new RecordingView(CRect(0, 0, 100, 100), "bottom", log));
    frame.addView(new RecordingView(CRect(10, 10, 50, 50), "middle", log));
    auto* top = new RecordingView(CRect(20, 20, 40, 40), "top", log);
    frame.addView(top);
    auto* disabled = new RecordingView(CRect(0, 0, 100, 100), "disabled", log);
    disabled->setMouseEnabled(false);
    frame.addView(disabled);
    auto* moved = new RecordingView(CRect(60, 60, 70, 70), "moved", log);
    // The mouse area, not the drawn rectangle, decides who gets a press: (65, 65) falls through to
    // the bottom view and (85, 85) reaches this one.
    moved->mouseableArea = CRect(80, 80, 90, 90);
    frame.addView(moved);

    // Right and bottom edges are exclusive: (39, 39) is still in the top view, (40, 40) is not,
    // and (50, 10) has left the middle one.
    for (CPoint p : {CPoint(25, 25), CPoint(39, 39), CPoint(40, 40), CPoint(49, 10), CPoint(50, 10),
                     CPoint(65, 65), CPoint(85, 85)})
        frame.mouseDown(p, os::kButtonLeft);
    EXPECT_EQ(log, (std::vector<std::string>{"top 25,25", "top 39,39", "middle 40,40", "middle 49,10",
                                             "bottom 50,10", "bottom 65,65", "moved 85,85"}));

    log.clear();
    top->setMouseEnabled(false);
    frame.mouseDown(CPoint(25, 25), os::kButtonLeft);
    frame.mouseDown(CPoint(100, 100), os::kButtonLeft);  // outside every view
    EXPECT_EQ(log, (std::vector<std::string>{"middle 25,25"}));

    log.clear();
    // The top view is still disabled, so the wheel passes over it just as the press did.
    EXPECT_TRUE(frame.wheel(CPoint(30, 30), 2.0f, 0));
    EXPECT_FALSE(frame.wheel(CPoint(200, 200), 2.0f, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"middle wheel 2"}));
}

TEST_F(FrameTest, WindowEventsReachTheViews) {
    std::vector<std::string> log;
    CFrame frame(CRect(0, 0, 40, 30), &parent, nullptr);
    ASSERT_TRUE(frame.isOpen());
    os::headless::WindowRecord* window = os::headless::lastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parent, &parent);
    EXPECT_EQ(window->size.width, 40);
    EXPECT_EQ(window->size.height, 30);
    EXPECT_EQ(frame.getSystemWindow(), window->handle);

    frame.addView(new RecordingView(CRect(0, 0, 40, 30), "view", log));
    // This press enters through the window record, not mouseDown(), so it also tests the
    // connection from window to frame.
    os::headless::press(window, {12, 7}, os::kButtonLeft);
    os::headless::wheel(window, {3, 4}, -1.0f, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"view 12,7", "view wheel -1"}));

    window->origin = {300, 400};
    EXPECT_EQ(frame.getScreenOrigin(), CPoint(300, 400));
    frame.setCursor(os::Cursor::SizeNorthSouth);
    EXPECT_EQ(window->cursor, os::Cursor::SizeNorthSouth);
}

TEST_F(FrameTest, WithoutParentOrWhenRefusedItWorksOffScreen) {
    CFrame offscreen(CRect(0, 0, 10, 10), nullptr, nullptr);
    EXPECT_FALSE(offscreen.isOpen());
    EXPECT_EQ(offscreen.getSystemWindow(), nullptr);
    EXPECT_TRUE(os::headless::state().windows.empty());

    os::headless::state().refuseWindows = true;
    CFrame refused(CRect(0, 0, 10, 10), &parent, nullptr);
    EXPECT_FALSE(refused.isOpen());
    refused.addView(new SolidView(CRect(0, 0, 5, 5), 0x112233));
    // Drawing and idling must work without a window. The view's colour still has to arrive in the
    // frame's own pixels.
    refused.drawDirtyViews();
    refused.idleStep();
    EXPECT_EQ(refused.pixels()[0], 0x112233u);
}

TEST_F(FrameTest, DrawsEverythingFirstThenOnlyDirtyViewsAndPresentsWhatChanged) {
    CBitmap* background = new CBitmap(4, 2, {1, 2, 3, 4, 5, 6, 7, 8});
    CFrame frame(CRect(0, 0, 4, 2), &parent, nullptr);
    os::headless::WindowRecord* window = os::headless::lastWindow();
    frame.setBackground(background);
    // The frame holds its own reference to the background, so the test can give up its own at
    // once.
    background->release();
    auto* left = new SolidView(CRect(0, 0, 1, 2), 0xAA);
    auto* right = new SolidView(CRect(3, 0, 4, 1), 0xBB);
    frame.addView(left);
    frame.addView(right);

    // Neither view was marked dirty by the test, yet the first call draws the background and both
    // views.
    frame.drawDirtyViews();
    const std::vector<uint32_t> first{0xAA, 2, 3, 0xBB, 0xAA, 6, 7, 8};
    EXPECT_EQ(frame.pixels(), first);
    EXPECT_EQ(window->pixels, first);

    // Nothing dirty: nothing drawn.
    frame.drawDirtyViews();
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 1);

    right->colour = 0xCC;
    // Changing the colour does not tell the frame anything. Marking the view dirty is what gets it
    // redrawn, and the left view's count stays at 1.
    right->setDirty();
    frame.drawDirtyViews();
    EXPECT_EQ(left->draws, 1);
    EXPECT_EQ(right->draws, 2);
    EXPECT_EQ(window->pixels[3], 0xCCu);

    // A transparent view gets the background back under it before it draws; an
    // opaque one draws over what was there.
    auto* ghost = new SolidView(CRect(1, 1, 3, 2), 0xDD);
    frame.addView(ghost);
    // A newly added view is drawn without being marked. It covers (1, 1) and (2, 1), which are
    // indexes 5 and 6.
    frame.drawDirtyViews();
    EXPECT_EQ(frame.pixels(), (std::vector<uint32_t>{0xAA, 2, 3, 0xCC, 0xAA, 0xDD, 0xDD, 8}));
    // From here the view draws nothing itself. While opaque it leaves its old 0xDD in place, and
    // once transparent the background's 6 and 7 come back.
    ghost->paints = false;
    ghost->setDirty();
    frame.drawDirtyViews();
    EXPECT_EQ(frame.pixels()[5], 0xDDu);
    ghost->setTransparency(true);
    ghost->setDirty();
    frame.drawDirtyViews();
    EXPECT_EQ(frame.pixels(), (std::vector<uint32_t>{0xAA, 2, 3, 0xCC, 0xAA, 6, 7, 8}));
    EXPECT_EQ(window->pixels, frame.pixels());
}

TEST_F(FrameTest, WhatAViewDrewOnItsOwnIsShownAtTheNextDrawOfDirtyViews) {
    // A control redraws itself at once during its mouse handling, into the frame's
    // context and outside any update; the window must still get those pixels.
    CFrame frame(CRect(0, 0, 4, 3), &parent, nullptr);
    os::headless::WindowRecord* window = os::headless::lastWindow();
    auto* view = new SolidView(CRect(1, 1, 3, 2), 0x55);
    frame.addView(view);
    frame.drawDirtyViews();
    view->colour = 0x66;
    // This draws straight into the frame without marking the view dirty. Index 5, the pixel (1,
    // 1), changes in the frame while the window keeps 0x55 until the next drawDirtyViews().
    view->draw(frame.drawContext());
    EXPECT_EQ(window->pixels[5], 0x55u);
    frame.drawDirtyViews();
    EXPECT_EQ(window->pixels, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0x66, 0x66, 0, 0, 0, 0, 0}));
}

TEST_F(FrameTest, RedrawViewDrawsAndShowsAtOnce) {
    CFrame frame(CRect(0, 0, 3, 1), &parent, nullptr);
    os::headless::WindowRecord* window = os::headless::lastWindow();
    auto* view = new SolidView(CRect(1, 0, 2, 1), 0x42);
    frame.addView(view);
    // No drawDirtyViews() follows: this one call must draw, present and clear the dirty mark.
    frame.redrawView(view);
    EXPECT_EQ(window->pixels, (std::vector<uint32_t>{0, 0x42, 0}));
    EXPECT_FALSE(view->isDirty());
}

TEST_F(FrameTest, PaintShowsTheWholeFrame) {
    CFrame frame(CRect(0, 0, 2, 1), &parent, nullptr);
    os::headless::WindowRecord* window = os::headless::lastWindow();
    frame.addView(new SolidView(CRect(0, 0, 2, 1), 0x77));
    // Marks the window as needing a paint, which pumpEvents() then delivers. Nothing has been
    // drawn before, so handling the paint must also draw the view.
    window->invalid = true;
    frame.pumpEvents();
    EXPECT_EQ(window->pixels, (std::vector<uint32_t>{0x77, 0x77}));
}

TEST_F(FrameTest, ClosingReleasesEveryView) {
    CBitmap* shared = new CBitmap(1, 1, {5});
    CFrame* frame = new CFrame(CRect(0, 0, 10, 10), &parent, nullptr);
    for (int i = 0; i < 3; ++i) {
        auto* control = new CControl(CRect(i, 0, i + 1, 1), nullptr, i, shared);
        frame->addView(control);
        EXPECT_EQ(control->getFrame(), frame);
    }
    frame->setBackground(shared);
    // One reference is the test's, three belong to the controls and one to the frame's background.
    EXPECT_EQ(shared->referenceCount(), 5);
    EXPECT_EQ(frame->viewCount(), 3);
    EXPECT_EQ(os::headless::state().windows.size(), 1u);
    // Deleting the frame must destroy its views, which give back their references, and close the
    // window.
    delete frame;
    EXPECT_EQ(shared->referenceCount(), 1);
    EXPECT_TRUE(os::headless::state().windows.empty());
    shared->release();
}

TEST_F(FrameTest, BeginAndEndEditReachTheHost) {
    RecordingEffect effect;
    AEffGUIEditor* editor = new AEffGUIEditor(&effect);  // the effect owns it
    CFrame frame(CRect(0, 0, 10, 10), nullptr, editor);
    frame.beginEdit(3);
    frame.endEdit(3);
    frame.beginEdit(0);
    frame.endEdit(0);
    // Tags that name no parameter stay in the editor.
    frame.beginEdit(-1);
    frame.endEdit(-1);
    frame.beginEdit(5);
    frame.endEdit(5);
    // Each recorded call starts with the host opcode, 43 for begin and 44 for end, followed by the
    // parameter index.
    EXPECT_EQ(callsOf(audioMasterBeginEdit), (std::vector<HostCall>{{43, 3}, {43, 0}}));
    EXPECT_EQ(callsOf(audioMasterEndEdit), (std::vector<HostCall>{{44, 3}, {44, 0}}));
    // Four calls in total means that the tags -1 and 5 caused no host call of any kind.
    EXPECT_EQ(hostCalls().size(), 4u);
}

namespace {

class IdleCountingEditor : public AEffGUIEditor {
public:
    using AEffGUIEditor::AEffGUIEditor;
    // Notes the time and then runs the normal idle. The test relies on the base call, which draws
    // dirty views and passes the idle on to the host.
    void idle() override {
        idleTimes.push_back(os::tickCount());
        AEffGUIEditor::idle();
    }
    void attach(CFrame* f) { frame = f; }
    std::vector<uint32_t> idleTimes;
};

}  // namespace

TEST_F(FrameTest, IdleStepSleepsAndRunsTheIdlesAboutEvery50Ms) {
    for (uint32_t start : {0u, 0xFFFFFFF0u}) {  // also across the wrap of the tick count
        SCOPED_TRACE(start);
        os::headless::reset();
        // The clock is set before the editor and frame exist, so that the idle interval is
        // measured from this start.
        os::headless::state().now = start;
        RecordingEffect effect;
        auto* editor = new IdleCountingEditor(&effect);
        editor->attach(new CFrame(CRect(0, 0, 10, 10), &parent, editor));
        auto* view = new SolidView(CRect(0, 0, 1, 1), 0x10);
        editor->getFrame()->addView(view);

        std::vector<uint32_t> sleeps;
        // The hook runs after the simulated clock has advanced, so the first recorded time is
        // already start + 4.
        os::headless::state().onSleep = [&] { sleeps.push_back(os::tickCount()); };
        for (int i = 0; i < 30; ++i) editor->doIdleStuff();

        // An assertion that ends the test is needed here, because front() and back() require a
        // vector that is not empty.
        ASSERT_EQ(sleeps.size(), 30u);
        EXPECT_EQ(sleeps.front(), start + 4);
        EXPECT_EQ(sleeps.back(), start + 120);
        // Time moves in steps of 4 ms, so 50 ms is first exceeded at step 13, at 52, and again 52
        // ms later, at 104. The 30 steps end at 120, before a third idle is due. From 0xFFFFFFF0
        // the count wraps to 0 at the fourth step, and the unsigned sums here wrap with it.
        EXPECT_EQ(editor->idleTimes, (std::vector<uint32_t>{start + 52, start + 104}));
        EXPECT_EQ(callsOf(audioMasterIdle).size(), 2u);
        // The editor's idle drew the dirty view.
        EXPECT_EQ(view->draws, 1);
        EXPECT_EQ(editor->getFrame()->pixels()[0], 0x10u);
        // The hook refers to the local vector of sleeps and must be removed before that goes out
        // of scope.
        os::headless::state().onSleep = nullptr;
        editor->close();
    }
}
