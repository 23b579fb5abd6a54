/*
 * Checks the state that views and controls keep between draws: value, dirty state, background and
 * reference count. A control is dirty when its flag is set or its value differs from the old
 * value, while a plain view has only the flag. update() draws a dirty view and cleans it, so a
 * second update without a change draws nothing. Each test holds the first reference to what it
 * creates and gives it back with release().
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/gui/bitmap.h"
#include "platform/gui/view.h"
#include "tests/gui/canvas.h"

namespace {

// A control that counts its draws; the frame owns controls, so tests release them.
class CountingControl : public CControl {
public:
    using CControl::CControl;
    void draw(CDrawContext* context) override {
        ++draws;
        CControl::draw(context);
    }
    int draws = 0;
    // Shows the flag by itself, since isDirty() also answers true when the value differs from the
    // old one.
    bool flagged() const { return dirty; }
};

// Does nothing when called; the test only compares its address with what getListener() returns.
struct Listener : CControlListener {
    void valueChanged(CDrawContext*, CControl*) override {}
};

}  // namespace

TEST(Control, InitialValues) {
    Listener listener;
    CountingControl* control = new CountingControl(CRect(1, 2, 30, 40), &listener, 7);
    EXPECT_EQ(control->getValue(), 0.0f);
    EXPECT_EQ(control->getOldValue(), 1.0f);
    EXPECT_EQ(control->getDefaultValue(), 0.5f);
    EXPECT_EQ(control->getMin(), 0.0f);
    EXPECT_EQ(control->getMax(), 1.0f);
    EXPECT_FLOAT_EQ(control->getWheelInc(), 0.1f);
    EXPECT_EQ(control->getTag(), 7);
    EXPECT_EQ(control->getListener(), &listener);
    EXPECT_EQ(control->size, CRect(1, 2, 30, 40));
    EXPECT_EQ(control->mouseableArea, control->size);
    EXPECT_TRUE(control->getMouseEnabled());
    EXPECT_FALSE(control->getTransparency());
    EXPECT_EQ(control->getBackground(), nullptr);
    EXPECT_EQ(control->getFrame(), nullptr);
    // A new control has never been drawn: its old value differs, so it is dirty.
    EXPECT_TRUE(control->isDirty());
    control->release();
}

TEST(Control, DirtyFollowsOldValueAndFlag) {
    // The -1 is in the list because it equals the old value normally written to mark a control
    // dirty.
    for (float value : {0.0f, 0.5f, 1.0f, -1.0f, 0.75f}) {
        SCOPED_TRACE(value);
        CountingControl* control = new CountingControl(CRect(0, 0, 1, 1));
        control->setValue(value);
        control->setDirty(false);
        EXPECT_FALSE(control->isDirty());
        EXPECT_EQ(control->getOldValue(), value);
        EXPECT_FALSE(control->flagged());

        // Marking dirty forces a mismatch, even for the value -1.
        control->setDirty(true);
        EXPECT_TRUE(control->isDirty());
        EXPECT_NE(control->getOldValue(), control->getValue());
        // For 0.5 the old value becomes -1. For -1 that would match the value and look clean, so 0
        // is used instead.
        EXPECT_EQ(control->getOldValue(), value == -1.0f ? 0.0f : -1.0f);

        // A changed value alone makes it dirty too.
        control->setDirty(false);
        control->setValue(value + 0.25f);
        EXPECT_TRUE(control->isDirty());
        control->release();
    }
}

// Hosts may store a value that is no number; once drawn it must not count as changed
// at every idle.
TEST(Control, AValueThatIsNoNumberIsCleanOnceDrawn) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CountingControl* control = new CountingControl(CRect(0, 0, 1, 1));
    // A NaN compares unequal even to itself, so a plain comparison with the old value would report
    // a change forever and redraw the control at each idle.
    control->setValue(nan);
    EXPECT_TRUE(control->isDirty());
    control->setDirty(false);
    EXPECT_FALSE(control->isDirty());
    // Two NaNs count as the same value whatever their sign.
    control->setValue(-nan);
    EXPECT_FALSE(control->isDirty());
    control->setDirty(true);
    EXPECT_TRUE(control->isDirty());
    control->setDirty(false);
    // Going from NaN to a number is a change, and so is the way back below.
    control->setValue(0.5f);
    EXPECT_TRUE(control->isDirty());
    control->setDirty(false);
    control->setValue(nan);
    EXPECT_TRUE(control->isDirty());
    control->release();
}

TEST(Control, BounceClampsToMinAndMax) {
    struct Case {
        float min, max, value, expected;
    };
    const Case cases[] = {
        {0, 1, -0.5f, 0}, {0, 1, 1.5f, 1}, {0, 1, 0.25f, 0.25f}, {-2, 3, -7, -2}, {-2, 3, 4, 3}, {0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CountingControl* control = new CountingControl(CRect(0, 0, 1, 1));
        control->setMin(c.min);
        control->setMax(c.max);
        control->setValue(c.value);
        // setValue() stores a value outside the range as given; the clamping happens here. In
        // -2..3 a value of -7 becomes -2 and 4 becomes 3, while a value on the limit stays.
        control->bounceValue();
        EXPECT_EQ(control->getValue(), c.expected) << c.min << ".." << c.max << " " << c.value;
        control->release();
    }
}

TEST(View, UpdateDrawsOnlyADirtyViewAndCleansIt) {
    Canvas canvas(4, 4);
    CountingControl* control = new CountingControl(CRect(0, 0, 2, 2));
    // The first update draws without any change made, because a new control's old value of 1
    // differs from its value of 0.
    control->update(&canvas.context);
    EXPECT_EQ(control->draws, 1);
    EXPECT_FALSE(control->isDirty());
    control->update(&canvas.context);
    EXPECT_EQ(control->draws, 1);
    control->setValue(0.3f);
    control->update(&canvas.context);
    EXPECT_EQ(control->draws, 2);
    // The value is unchanged since the last draw, so only the explicit mark causes the third one.
    control->setDirty();
    control->update(&canvas.context);
    EXPECT_EQ(control->draws, 3);
    EXPECT_FALSE(control->isDirty());
    control->release();

    // A plain view is dirty only through its flag.
    CView* view = new CView(CRect(0, 0, 1, 1));
    EXPECT_FALSE(view->isDirty());
    view->setDirty(true);
    EXPECT_TRUE(view->isDirty());
    view->update(&canvas.context);
    EXPECT_FALSE(view->isDirty());
    view->release();
}

TEST(View, BackgroundIsRetainedReplacedAndReleased) {
    CBitmap* first = new CBitmap(2, 2, {1, 2, 3, 4});
    CBitmap* second = new CBitmap(2, 2, {5, 6, 7, 8});
    CountingControl* control = new CountingControl(CRect(0, 0, 2, 2), nullptr, 0, first);
    // One reference belongs to the test and one to the control.
    EXPECT_EQ(first->referenceCount(), 2);
    control->setBackground(first);  // the same bitmap again must survive
    // A retain without its release would show as 3 here, and a release without its retain as 1.
    EXPECT_EQ(first->referenceCount(), 2);
    control->setBackground(second);
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(second->referenceCount(), 2);
    control->retain();
    control->release();
    EXPECT_EQ(second->referenceCount(), 2);  // still alive: one reference left
    // This drops the last reference; the control goes away and gives up its hold on the
    // background.
    control->release();
    EXPECT_EQ(second->referenceCount(), 1);
    first->release();
    second->release();
}

TEST(View, DrawsItsBackgroundAtItsSizeTransparentWhenAsked) {
    CBitmap* bitmap = new CBitmap(2, 2, {1, 0xFFFFFF, 3, 4});
    CView* view = new CView(CRect(1, 1, 3, 3));
    view->setBackground(bitmap);
    // The view's own reference keeps the bitmap alive through both draws below.
    bitmap->release();
    Canvas canvas(3, 3, 9);
    view->draw(&canvas.context);
    // The view covers (1, 1) to (3, 3), so the 2 x 2 bitmap fills the lower right of the canvas
    // and the 9s around it remain.
    EXPECT_EQ(canvas.pixels, (std::vector<uint32_t>{9, 9, 9, 9, 1, 0xFFFFFF, 9, 3, 4}));
    Canvas other(3, 3, 9);
    view->setTransparency(true);
    view->draw(&other.context);
    // White is the colour left out when transparent: the 0xFFFFFF at (2, 1) is skipped and the
    // canvas's 9 shows through.
    EXPECT_EQ(other.pixels, (std::vector<uint32_t>{9, 9, 9, 9, 1, 9, 9, 3, 4}));
    view->release();
}
