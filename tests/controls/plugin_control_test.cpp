/*
 * Checks the base behaviour that the plug-in controls and groups share, using minimal subclasses
 * that draw nothing. One part covers a single control: bitmap references, highlight and hover
 * state, and arrow-key steps. The other links members into a group and follows how a change in a
 * member's value or flag makes the group dirty, and how a reset travels through the list.
 * Dirtiness has two sources, a flag and a difference between value and old value, so the tests
 * often clear one to observe the other.
 */
#include <gtest/gtest.h>

#include "control_harness.h"
#include "controls/group_control.h"

namespace controls_test {
namespace {

// The smallest concrete control: the base with nothing drawn.
class PlainControl : public CPluginControl {
public:
    // The five bitmaps are the only options a test varies; the rest are fixed.
    PlainControl(CControlListener* listener, CBitmap* background, CBitmap* alt, CBitmap* handle,
                 CBitmap* altHandle, CBitmap* extra)
        : CPluginControl(CRect(0, 0, 10, 10), listener, 0,
                         {.background = background,
                          .altBackground = alt,
                          .handleBitmap = handle,
                          .altHandleBitmap = altHandle,
                          .extraBitmap = extra,
                          .bitmapOffset = CPoint(2, 3),
                          .drawOrigin = CPoint(4, 5),
                          .transparentDrawing = true,
                          .handleTransparent = true,
                          .styleFlags = 0x4001,
                          .keySteps = 50.0f,
                          .wantsTick = true,
                          .stepArgument = 7}) {}
    void draw(CDrawContext*) override {}
};

// Members as the group classes hold them: invisible, never dirty themselves.
class TestMember : public CPluginControl, public CGroupMemberLink {
public:
    // Linking puts the member at the front of the group's list. Clearing the dirty state
    // afterwards starts it with its value counted as drawn.
    TestMember(CControlListener* listener, long tag, CGroupControl* group)
        : CPluginControl(CRect(0, 0, 1, 1), listener, tag, {}) {
        linkInto(group);
        setDirty(false);
    }
    void draw(CDrawContext*) override {}
    // This override hides a member's changes from anyone who asks the member itself. The group has
    // to find them from the member's values and view flag, which the dirty tests below rely on.
    bool isDirty() const override { return false; }
};

class TestGroup : public CGroupControl {
public:
    explicit TestGroup(CControlListener* listener)
        : CGroupControl(CRect(0, 0, 50, 50), listener, 3, {}) {}
    // Stands in for a real draw: it only marks the group and its members as drawn.
    void draw(CDrawContext*) override { setDirty(false); }
    // Handles nothing but the reset gesture, so a plain click leaves the members as they are.
    void mouse(CDrawContext* context, CPoint&) override {
        if (isResetGesture(context->getMouseButtons())) {
            resetMembersToDefault(context);
        }
    }
};

using PluginControlTest = ControlTest;

TEST_F(PluginControlTest, TakesItsBitmapReferencesAndGivesThemBack) {
    // Five separate bitmaps, so a reference that is missed or taken twice shows up on the slot
    // concerned. Each starts with the one reference its BitmapRef holds.
    BitmapRef bitmaps[5] = {solidBitmap(1, 1, 0), solidBitmap(1, 1, 0), solidBitmap(1, 1, 0),
                            solidBitmap(1, 1, 0), solidBitmap(1, 1, 0)};
    // Not handed to add, because the test itself must end the control's life to see the counts
    // fall back from 2 to 1.
    auto* control = new PlainControl(&listener, bitmaps[0].get(), bitmaps[1].get(),
                                     bitmaps[2].get(), bitmaps[3].get(), bitmaps[4].get());
    for (const BitmapRef& b : bitmaps) {
        EXPECT_EQ(b->referenceCount(), 2);
    }
    EXPECT_TRUE(control->getTransparentDrawing());
    EXPECT_EQ(control->getStepFunction(), nullptr);
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_FALSE(control->isHovered());
    control->release();
    for (const BitmapRef& b : bitmaps) {
        EXPECT_EQ(b->referenceCount(), 1);
    }
    // Absent bitmaps are simply not held.
    (new PlainControl(&listener, nullptr, nullptr, nullptr, nullptr, nullptr))->release();
}

TEST_F(PluginControlTest, HighlightMarksDirtyOnChangeAndHoverEveryTime) {
    auto* control = add(new PlainControl(&listener, nullptr, nullptr, nullptr, nullptr, nullptr));
    control->setDirty(false);
    control->highlightOn();
    EXPECT_TRUE(control->isHighlighted());
    EXPECT_TRUE(control->isDirty());
    control->setDirty(false);
    // Highlighting a control that is already highlighted changes nothing, so it must not ask for a
    // redraw.
    control->highlightOn();
    EXPECT_FALSE(control->isDirty());
    control->highlightOff();
    EXPECT_FALSE(control->isHighlighted());
    EXPECT_TRUE(control->isDirty());
    control->setDirty(false);
    control->highlightOff();
    EXPECT_FALSE(control->isDirty());

    // The second pass calls hoverOn on a control already hovered. It is marked dirty again, where
    // a repeated highlightOn would leave it clean.
    for (int i = 0; i < 2; ++i) {
        control->setDirty(false);
        control->hoverOn();
        EXPECT_TRUE(control->isHovered());
        EXPECT_TRUE(control->isDirty());
    }
    control->setDirty(false);
    control->hoverOff();
    EXPECT_FALSE(control->isHovered());
    EXPECT_TRUE(control->isDirty());
}

TEST_F(PluginControlTest, ArrowKeyStepCounts) {
    struct Case {
        int key;
        int vertical;
        int horizontal;
    };
    // Up and right count upwards, down and left downwards. A key along the control's axis moves
    // one step and a key across it two; a code that is not an arrow gives 0.
    const Case cases[] = {{kKeyUp, 1, 2}, {kKeyDown, -1, -2}, {kKeyRight, 2, 1},
                          {kKeyLeft, -2, -1}, {15, 0, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(arrowKeyStepCount(c.key, ControlAxis::Vertical), c.vertical) << c.key;
        EXPECT_EQ(arrowKeyStepCount(c.key, ControlAxis::Horizontal), c.horizontal) << c.key;
    }
}

class GroupTest : public ControlTest {
protected:
    // The group is made after the base fixture is set up, so each test begins with an empty group
    // of its own.
    void SetUp() override {
        ControlTest::SetUp();
        group = add(new TestGroup(&listener));
    }
    TestMember* addMember(long tag) { return add(new TestMember(&listener, tag, group)); }

    TestGroup* group = nullptr;
};

TEST_F(GroupTest, LinksMembersInAtTheFront) {
    TestMember* first = addMember(0);
    TestMember* second = addMember(1);
    TestMember* third = addMember(2);
    // The head is a link that belongs to no member: head->next is the newest member, and the count
    // of 3 leaves the head out.
    CGroupMemberLink* head = group->memberListHead();
    EXPECT_EQ(head->next, third);
    EXPECT_EQ(third->previous, head);
    EXPECT_EQ(third->next, second);
    EXPECT_EQ(second->previous, third);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->previous, second);
    // The list ends in null rather than closing into a ring.
    EXPECT_EQ(first->next, nullptr);
    for (TestMember* m : {first, second, third}) {
        EXPECT_EQ(m->owner, group);
    }
    EXPECT_EQ(group->memberCount(), 3);
    EXPECT_EQ(group->firstMember()->memberControl(), third);
}

TEST_F(GroupTest, IsDirtyThroughAnyMemberOrItself) {
    TestMember* a = addMember(0);
    TestMember* b = addMember(1);
    group->setDirty(false);
    EXPECT_FALSE(group->isDirty());

    b->setValue(0.7f);  // a value the group has not drawn
    EXPECT_TRUE(group->isDirty());
    EXPECT_FALSE(b->isDirty()) << "members are never drawn themselves";
    // Clearing the group also copies each member's value into its old value, which is why b's old
    // value reads 0.7 afterwards.
    group->setDirty(false);
    EXPECT_FLOAT_EQ(b->getOldValue(), 0.7f);

    // The qualified call sets the view's flag without touching a value, so this isolates the
    // second way a member can be dirty.
    a->CView::setDirty(true);  // the flag alone
    EXPECT_TRUE(group->isDirty());
    group->setDirty(false);
    group->setValue(0.4f);
    EXPECT_TRUE(group->isDirty());
}

TEST_F(GroupTest, SetDirtyForcesEveryOldValueAwayEvenFromMinusOne) {
    TestMember* a = addMember(0);
    TestMember* b = addMember(1);
    a->setValue(-1.0f);
    b->setValue(0.25f);
    group->setDirty(false);
    // Forcing a redraw needs an old value that differs from the current one. That is -1 for b at
    // 0.25, but a already stands at -1, so its old value becomes 0 instead.
    group->setDirty(true);
    EXPECT_FLOAT_EQ(a->getOldValue(), 0.0f);
    EXPECT_FLOAT_EQ(b->getOldValue(), -1.0f);
    EXPECT_FLOAT_EQ(group->getOldValue(), -1.0f);
    // Only the member at -1.0 stays dirty once the others have been drawn.
    b->setOldValue(0.25f);
    b->CView::setDirty(false);
    group->setOldValue(group->getValue());
    group->CView::setDirty(false);
    // With a's flag cleared too, only its value of -1 against an old value of 0 is left to make
    // the group dirty.
    a->CView::setDirty(false);
    EXPECT_TRUE(group->isDirty());
}

TEST_F(GroupTest, WithoutMembersOnlyItsOwnStateCounts) {
    group->setDirty(false);
    EXPECT_FALSE(group->isDirty());
    EXPECT_EQ(group->firstMember(), nullptr);
    group->setDirty(true);
    EXPECT_TRUE(group->isDirty());
    // After this the group's own new value is the only possible cause of dirtiness.
    group->setDirty(false);
    group->setValue(0.9f);
    EXPECT_TRUE(group->isDirty());
}

TEST_F(GroupTest, CtrlClickResetsEveryChangedMemberInListOrder) {
    TestMember* a = addMember(0);
    TestMember* b = addMember(1);
    TestMember* c = addMember(2);
    for (TestMember* m : {a, b, c}) {
        m->setDefaultValue(0.5f);
    }
    a->setValue(0.1f);
    // b already stands at its default, so the reset must pass over it without a call.
    b->setValue(0.5f);
    c->setValue(0.9f);
    press(group, CPoint(5, 5), os::kButtonLeft | os::kModifierControl);
    for (TestMember* m : {a, b, c}) {
        EXPECT_FLOAT_EQ(m->getValue(), 0.5f);
    }
    ASSERT_EQ(listener.calls.size(), 2u);
    // Members link in at the front, so the list runs c, b, a. The calls come in that order, not in
    // the order of creation.
    EXPECT_EQ(listener.calls[0].control, c);
    EXPECT_EQ(listener.calls[1].control, a);
    EXPECT_TRUE(listener.calls[0].withContext);
}

}  // namespace
}  // namespace controls_test
