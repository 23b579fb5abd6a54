/*
 * A two-axis pad is tested together with the two member controls that hold its values. Pointer
 * positions go in through presses and drags, the pad turns them into a horizontal and a vertical
 * value for its members, and drawing turns the members' values back into a handle position. The
 * tests compare member values, the order of listener calls and the handle's pixels. Edit gestures
 * carry the pad's tag, while the listener calls name the members.
 */
#include <gtest/gtest.h>

#include "controls/xy_pad.h"
#include "group_harness.h"

namespace controls_test {
namespace {

// Handle and backgrounds have colours of their own, so the handle can be found and the visible
// background counted by colour alone.
constexpr uint32_t kPad = 0x204060;
constexpr uint32_t kHandle = 0xF0A020;
constexpr uint32_t kAltPad = 0x602040;

// A 100 x 80 pad at (20, 30) with a 10 x 8 handle whose top left corner moves from
// (0, 0) at value 0 to (90, 72) at value 1. The handle's centre at value (u, v) is
// at frame point (25 + 90 u, 34 + 72 v).
class XYPadTest : public GroupTest {
protected:
    // The limits are the pad's size less the handle's: 100 - 10 = 90 across and 80 - 8 = 72 down.
    // They must change together with the bitmaps, or the handle would stop short of an edge or
    // pass it.
    void makePad(uint32_t styleFlags = 0, CBitmap* altBackground = nullptr) {
        pad = add(new CXYPad(CRect(20, 30, 120, 110), &listener, 3,
                             {.look = {.background = background.get(),
                                       .altBackground = altBackground,
                                       .handleBitmap = handle.get(),
                                       .styleFlags = styleFlags},
                              .bottomLimit = 72,
                              .rightLimit = 90}));
        // The earlier member record holds the horizontal value, the later one the vertical.
        horizontal = addMember(pad, 0, 0.5f, 0.25f);
        // Both members start at 0.5 but have different defaults, 0.25 and 0.75, so a reset shows
        // that each member got its own.
        vertical = addMember(pad, 1, 0.5f, 0.75f);
    }
    // Adds half the handle, 5 and 4 pixels, to the pad's corner, because the pointer holds the
    // handle by its centre. Fractions are cut: (0.5, 0.5) gives (70, 70).
    static CPoint pointerAt(float u, float v) {
        return CPoint(25 + int(90 * u), 34 + int(72 * v));
    }
    // Looks within the pad's rectangle alone, so a handle cut off at an edge shows up as a smaller
    // rectangle.
    CRect handleOnFrame() const { return boundsOf(CRect(20, 30, 120, 110), kHandle); }

    BitmapRef background = solidBitmap(100, 80, kPad);
    BitmapRef handle = solidBitmap(10, 8, kHandle);
    CXYPad* pad = nullptr;
    CControl* horizontal = nullptr;
    CControl* vertical = nullptr;
};

// At (0.5, 0.25) the corner is 45 and 18 pixels in, at (65, 48). With both axes reversed, a
// horizontal 0.25 lies at 90 - 22.5 = 67.5 and is expected at 68, so the left edge is 88.
TEST_F(XYPadTest, ReadsTheHandleSizeAndDrawsTheHandleAtTheMemberValues) {
    struct Case {
        uint32_t style;
        float u;
        float v;
        CRect handle;  // frame pixels
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f, {20, 30, 30, 38}},
        {0, 1.0f, 1.0f, {110, 102, 120, 110}},
        {0, 0.5f, 0.25f, {65, 48, 75, 56}},
        {0x10, 1.0f, 0.0f, {20, 30, 30, 38}},
        {0x40, 0.0f, 1.0f, {20, 30, 30, 38}},
        {0x10 | 0x40, 0.25f, 0.75f, {88, 48, 98, 56}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.u << "," << c.v);
        makePad(c.style);
        // The fixture passes no handle size, so these numbers can come only from the bitmap.
        EXPECT_EQ(pad->getHandleWidth(), 10);
        EXPECT_EQ(pad->getHandleHeight(), 8);
        horizontal->setValue(c.u);
        vertical->setValue(c.v);
        EXPECT_TRUE(pad->isDirty()) << "a member's change redraws the pad";
        pad->draw(context());
        EXPECT_EQ(handleOnFrame(), c.handle);
        // The count fits one whole handle: a trace of the handle from an earlier position would
        // leave fewer background pixels.
        EXPECT_EQ(countPixels(CRect(20, 30, 120, 110), kPad), 100 * 80 - 10 * 8);
        EXPECT_FALSE(pad->isDirty());
    }
}

TEST_F(XYPadTest, DrawsTheAlternateBackgroundWhileHighlighted) {
    BitmapRef altPad = solidBitmap(100, 80, kAltPad);
    makePad(0, altPad.get());
    pad->highlightOn();
    pad->draw(context());
    // The bottom left pixel is clear of the handle, which covers (65, 66) to (75, 74) with both
    // members at 0.5.
    EXPECT_EQ(framePixel(20, 109), kAltPad);
}

// The press at (70, 70) gives (70 - 25) / 90 = 0.5 and (70 - 34) / 72 = 0.5, exactly what the
// members hold. Both are reported all the same, horizontal first.
TEST_F(XYPadTest, FirstPassTellsTheListenerAboutBothAxesEvenWithoutAChange) {
    makePad();
    press(pad, pointerAt(0.5f, 0.5f), os::kButtonLeft);
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.calls[0].control, horizontal);
    EXPECT_EQ(listener.calls[1].control, vertical);
    EXPECT_FLOAT_EQ(listener.calls[0].value, 0.5f);
    EXPECT_FLOAT_EQ(listener.calls[1].value, 0.5f);
    EXPECT_TRUE(listener.calls[0].withContext);
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 3}, {false, 3}}));
}

// The value is the pointer's distance from the value-0 centre over the limit, held between 0 and 1
// and then turned round for a reversed axis. For (70, 52) that is 45 / 90 = 0.5 and 18 / 72 =
// 0.25.
TEST_F(XYPadTest, TheHandleCentreFollowsThePointerAndClampsAtTheEdges) {
    struct Case {
        uint32_t style;
        CPoint pointer;
        float u;
        float v;
    };
    const Case cases[] = {
        {0, {25, 34}, 0.0f, 0.0f},          // handle centre on the value-0 limits
        {0, {115, 106}, 1.0f, 1.0f},        // and on the value-1 limits
        {0, {70, 52}, 0.5f, 0.25f},
        {0, {0, 0}, 0.0f, 0.0f},            // far outside: clamped
        {0, {300, 250}, 1.0f, 1.0f},
        {0x10, {25, 34}, 1.0f, 0.0f},       // right to left
        {0x40, {25, 34}, 0.0f, 1.0f},       // bottom to top
        {0x10 | 0x40, {300, 250}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.pointer.x << "," << c.pointer.y);
        makePad(c.style);
        listener.calls.clear();
        // The pad is pressed in the middle and then dragged to the pointer.
        press(pad, pointerAt(0.5f, 0.5f), os::kButtonLeft,
              {{c.pointer.x, c.pointer.y, os::kButtonLeft}});
        EXPECT_FLOAT_EQ(horizontal->getValue(), c.u);
        EXPECT_FLOAT_EQ(vertical->getValue(), c.v);
        // The drag drew the pad at once: the handle stays inside at the limit.
        const CRect drawn = handleOnFrame();
        EXPECT_GE(drawn.left, 20);
        EXPECT_LE(drawn.right, 120);
        EXPECT_GE(drawn.top, 30);
        EXPECT_LE(drawn.bottom, 110);
        // The full width shows that the handle was held back at the edge, not cut off by it.
        EXPECT_EQ(drawn.width(), 10);
    }
}

// The first two calls belong to the press. Nine pixels right add 9 / 90 = 0.1 across, and 18
// pixels up take 18 / 72 = 0.25 off the vertical value; each step reports the one axis that
// changed.
TEST_F(XYPadTest, AMoveAlongOneAxisTellsOnlyThatAxis) {
    makePad();
    const CPoint start = pointerAt(0.5f, 0.5f);
    press(pad, start, os::kButtonLeft,
          {{start.x + 9, start.y, os::kButtonLeft}, {start.x + 9, start.y - 18, os::kButtonLeft}});
    ASSERT_EQ(listener.calls.size(), 4u);
    EXPECT_EQ(listener.calls[2].control, horizontal);
    EXPECT_FLOAT_EQ(listener.calls[2].value, 0.6f);
    EXPECT_EQ(listener.calls[3].control, vertical);
    EXPECT_FLOAT_EQ(listener.calls[3].value, 0.25f);
}

// The edit is opened and closed for the pad, but the pointer position is not used, so the members
// keep 0.5.
TEST_F(XYPadTest, ARightClickIsAnEmptyEdit) {
    makePad();
    press(pad, pointerAt(0.1f, 0.9f), os::kButtonRight);
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 3}, {false, 3}}));
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_FLOAT_EQ(horizontal->getValue(), 0.5f);
    EXPECT_FLOAT_EQ(vertical->getValue(), 0.5f);
}

TEST_F(XYPadTest, CtrlClickResetsBothMembersAndNothingElse) {
    makePad();
    // The pad has a value of its own besides its members' values; 0.4 is there to show that the
    // reset leaves it alone.
    pad->setValue(0.4f);
    pad->setDirty(false);
    press(pad, pointerAt(0.9f, 0.9f), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(horizontal->getValue(), 0.25f);
    EXPECT_FLOAT_EQ(vertical->getValue(), 0.75f);
    ASSERT_EQ(listener.calls.size(), 2u);
    // A reset visits the vertical member first, the reverse of the order in which a drag reports.
    EXPECT_EQ(listener.calls[0].control, vertical) << "list order";
    EXPECT_EQ(listener.calls[1].control, horizontal);
    EXPECT_TRUE(editGestures().empty());
    EXPECT_FLOAT_EQ(pad->getValue(), 0.4f);

    // With Shift added it is a drag.
    press(pad, pointerAt(0.5f, 0.5f), os::kButtonLeft | os::kModifierControl | os::kModifierShift);
    EXPECT_FLOAT_EQ(horizontal->getValue(), 0.5f);
}

// Both limits are left out here, so the range is 0. Without members the drag still opens and
// closes an edit but has no value to report.
TEST_F(XYPadTest, APadWithoutMembersOrHandleStillDragsAndDraws) {
    pad = add(new CXYPad(CRect(20, 30, 120, 110), &listener, 3,
                         {.look = {.background = background.get()}}));
    press(pad, CPoint(50, 50), os::kButtonLeft, {{60, 60, os::kButtonLeft}});
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_EQ(editGestures().size(), 2u);
    horizontal = addMember(pad, 0, 0.5f);
    vertical = addMember(pad, 1, 0.5f);
    // Any pointer position must give 0 when the range is 0; dividing by that range would give no
    // usable value.
    press(pad, CPoint(50, 50), os::kButtonLeft);
    EXPECT_FLOAT_EQ(horizontal->getValue(), 0.0f) << "a range of 0 holds only value 0";
    pad->draw(context());
    // With no handle bitmap the background covers the pad in full, 8000 pixels.
    EXPECT_EQ(countPixels(CRect(20, 30, 120, 110), kPad), 100 * 80);
}

}  // namespace
}  // namespace controls_test
