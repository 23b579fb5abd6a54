/*
 * Exercises a button that is pushed only while the mouse holds it and returns to 0 on release. The
 * press helper plays a scripted sequence of pointer positions, and the tests compare the values
 * the listener heard, the begin and end of the edit gesture, and the pixels drawn. Notification
 * depends on drawing: a value counts as news until the control has been redrawn, so the fixture's
 * listener redraws by default.
 */
#include <gtest/gtest.h>

#include <vector>

#include "control_harness.h"
#include "controls/momentary_button.h"
#include "strip_bitmap.h"

namespace controls_test {
namespace {

constexpr uint32_t kFrames = 0x300000;
constexpr uint32_t kAltFrames = 0x400000;

// A 30 x 20 button at (60, 60) over a bitmap of two 30 x 20 frames below an unused
// strip of 10 rows (the released frame starts at bitmap offset (0, 10)).
class MomentaryButtonTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        listener.redraws = true;
    }
    // The pressed frame starts 20 rows below the released one, at bitmap row 30.
    CMomentaryButton* makeButton(long tag = 4, CBitmap* alt = nullptr) {
        return add(new CMomentaryButton(CRect(60, 60, 90, 80), &listener, tag,
                                        {.pressedOffset = 20,
                                         .background = frames.get(),
                                         .altBackground = alt,
                                         .bitmapOffset = CPoint(0, 10)}));
    }
    std::vector<float> heard() const {
        std::vector<float> values;
        for (const Notification& n : listener.calls) values.push_back(n.value);
        return values;
    }
    // Each 20-row frame spans two colour bands, so its first and last pixel differ. Checking both
    // shows that the right rows were copied over the full height.
    BitmapRef frames = stripBitmap(30, 10, 5, kFrames);  // rows 10..29 frame 1-2, 30..49 frame 3-4
};

TEST_F(MomentaryButtonTest, IsOneWhileHeldInsideAndZeroAfterTheRelease) {
    struct Case {
        const char* what;
        float before;
        std::vector<UserStep> steps;
        std::vector<float> heard;
    };
    const int left = os::kButtonLeft;
    // The button's far corner (90, 80) still counts as inside. Dragging out and back is heard as
    // 1, 0, 1, 0, and the release adds a final 0 even though the value is already 0. A button that
    // starts at 1 turns to 0 while held, so it is heard as 0 twice. Another mouse button being
    // down keeps the hold going.
    const Case cases[] = {
        {"held inside", 0.0f, {{70, 70, left}, {90, 80, left}}, {1.0f, 0.0f}},
        {"dragged outside", 0.0f, {{95, 70, left}, {75, 70, left}, {75, 85, left}},
         {1.0f, 0.0f, 1.0f, 0.0f, 0.0f}},
        {"already pushed", 1.0f, {{70, 70, left}}, {0.0f, 0.0f}},
        {"held with another button", 0.0f, {{70, 70, os::kButtonRight}}, {1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CMomentaryButton* button = makeButton();
        button->setValue(c.before);
        // Drawing first settles the starting value, so the press reports only its own changes.
        button->draw(context());
        listener.calls.clear();
        editGestures().clear();
        press(button, CPoint(65, 65), left, c.steps);
        EXPECT_EQ(heard(), c.heard);
        EXPECT_FLOAT_EQ(button->getValue(), 0.0f);
        EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 4}, {false, 4}}));
    }
}

TEST_F(MomentaryButtonTest, APressAlreadyReleasedWhenReadAgainPushesOnceWithoutAnEdit) {
    openFrame(true);
    CMomentaryButton* button = makeButton();
    button->draw(context());
    // The press is handled with nothing pending and the buttons already up.
    setUser(0, 0, 0);
    os::headless::press(os::headless::lastWindow(), {65, 65}, os::kButtonLeft);
    EXPECT_EQ(heard(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(button->getValue(), 0.0f);
    EXPECT_TRUE(editGestures().empty());
}

TEST_F(MomentaryButtonTest, AClickOverBeforeItIsHandledPushesOnceWithoutAnEdit) {
    openFrame(true);
    CMomentaryButton* button = makeButton();
    button->draw(context());
    // The release waits among the window's events when the press is handled.
    os::headless::click(os::headless::lastWindow(), {65, 65}, os::kButtonLeft);
    EXPECT_EQ(heard(), (std::vector<float>{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(button->getValue(), 0.0f);
    EXPECT_TRUE(editGestures().empty());
    // The waiting release must also end the drag, or the frame would go on treating the mouse as
    // held.
    EXPECT_FALSE(frame->isMouseDragActive());
}

TEST_F(MomentaryButtonTest, WhileNotRedrawnEveryPassTellsTheListenerAgain) {
    listener.redraws = false;
    CMomentaryButton* button = makeButton();
    button->draw(context());
    press(button, CPoint(65, 65), os::kButtonLeft, {{70, 70, os::kButtonLeft}});
    // At least two passes at 1 and the closing 0. The loop below leaves out the last call, which
    // is the release.
    ASSERT_GE(listener.calls.size(), 3u);
    for (size_t i = 0; i + 1 < listener.calls.size(); ++i) {
        EXPECT_FLOAT_EQ(listener.calls[i].value, 1.0f) << i;
    }
    EXPECT_FLOAT_EQ(listener.calls.back().value, 0.0f);
}

// The reset comes before the check for a disabled mouse, but it needs a tag: with -1 the value
// stays at 0 and the listener hears nothing.
TEST_F(MomentaryButtonTest, CtrlClickResetsEvenWhenDisabledButNotWithoutATag) {
    CMomentaryButton* button = makeButton();
    button->setDefaultValue(0.5f);
    button->setMouseEnabled(false);
    press(button, CPoint(65, 65), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(button->getValue(), 0.5f);
    EXPECT_EQ(listener.calls.size(), 1u);
    // Disabled, a plain press does nothing.
    press(button, CPoint(65, 65), os::kButtonLeft);
    EXPECT_FLOAT_EQ(button->getValue(), 0.5f);
    EXPECT_TRUE(editGestures().empty());

    CMomentaryButton* unbound = makeButton(-1);
    unbound->setDefaultValue(0.5f);
    listener.calls.clear();
    press(unbound, CPoint(65, 65), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(unbound->getValue(), 0.0f);
    EXPECT_TRUE(listener.calls.empty());
}

// Only the left button starts a push, whereas a hold already begun continues with the right one.
TEST_F(MomentaryButtonTest, ARightPressDoesNothing) {
    CMomentaryButton* button = makeButton();
    press(button, CPoint(65, 65), os::kButtonRight);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(editGestures().empty());
}

TEST_F(MomentaryButtonTest, DrawsTheReleasedOrThePressedFrame) {
    BitmapRef alt = stripBitmap(30, 10, 5, kAltFrames);
    CMomentaryButton* button = makeButton(4, alt.get());
    struct Case {
        float value;
        uint32_t top;
        uint32_t bottom;
    };
    // 1.5 is clamped to 1 as it is drawn; only 0 shows the released frame.
    for (const Case c : {Case{0.0f, 1, 2}, Case{1.0f, 3, 4}, Case{0.25f, 3, 4},
                         Case{1.5f, 3, 4}, Case{-1.0f, 1, 2}}) {
        button->setValue(c.value);
        button->draw(context());
        EXPECT_EQ(framePixel(60, 60), kFrames + c.top) << c.value;
        EXPECT_EQ(framePixel(89, 79), kFrames + c.bottom) << c.value;
        EXPECT_FALSE(button->isDirty());
    }
    // The last case stored -1, and drawing wrote the clamped 0 back into the control.
    EXPECT_FLOAT_EQ(button->getValue(), 0.0f);
    button->highlightOn();
    button->draw(context());
    // Highlighting swaps the bitmap but keeps the offset, so the released frame's first band now
    // comes from the alternate strip.
    EXPECT_EQ(framePixel(60, 60), kAltFrames + 1);
}

}  // namespace
}  // namespace controls_test
