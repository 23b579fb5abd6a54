/*
 * Exercises the members of a control group: value holders linked into the group's list, whose
 * changes show up as the group's dirty flag rather than their own. The fixture puts one group into
 * the frame, and members made afterwards join it. The group classes here count draws and record
 * moved curve points, so the tests can tell when the group was redrawn and which member reported a
 * point.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "control_harness.h"
#include "controls/curve_member.h"
#include "controls/group_member.h"

namespace controls_test {
namespace {

// A group that counts its draws.
class CCountingGroup : public CGroupControl {
public:
    explicit CCountingGroup(CControlListener* listener)
        : CGroupControl(CRect(20, 20, 120, 120), listener, 9, {.keySteps = 10.0f}) {}
    // Clears the flag after counting; if it stayed set, the next pass over the dirty views would
    // count another draw.
    void draw(CDrawContext*) override {
        ++draws;
        setDirty(false);
    }
    int draws = 0;
};

// A group that also records the curve points its members move.
class CCurveGroup : public CCountingGroup, public CCurvePointOwner {
public:
    using CCountingGroup::CCountingGroup;
    void setPointCoordinate(long tag, float value) override { points.push_back({tag, value}); }
    std::vector<std::pair<long, float>> points;
};

class GroupMemberTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        group = add(new CCurveGroup(&listener));
    }
    CCurveGroup* group = nullptr;
    template <typename Member = CGroupMember>
    Member* member(long tag) {
        // Added after the group and given its rectangle, so a point inside the group, such as (60,
        // 60), lies inside the member too.
        return add(new Member(CRect(20, 20, 120, 120), &listener, tag, group));
    }
};

// After tags 1 and 2 the list reads head, second, first, null. The newest member's previous is the
// list head, not null.
TEST_F(GroupMemberTest, MembersJoinAtTheFrontAndStartClean) {
    CGroupMember* first = member(1);
    CGroupMember* second = member(2);
    EXPECT_EQ(group->firstMember(), second);
    EXPECT_EQ(second->next, first);
    EXPECT_EQ(first->next, nullptr);
    EXPECT_EQ(first->previous, second);
    EXPECT_EQ(second->previous, group->memberListHead());
    EXPECT_EQ(first->owner, group);
    EXPECT_EQ(first->getOldValue(), first->getValue());
    EXPECT_EQ(first->getBackground(), nullptr);
    EXPECT_EQ(first->getStyleFlags(), 0u);
    EXPECT_FLOAT_EQ(first->getKeySteps(), 0.0f);
}

TEST_F(GroupMemberTest, AMemberIsNeverDirtyButItsValueMakesTheGroupDirty) {
    CGroupMember* m = member(1);
    // Cleared after the member has joined, so that the dirty flag found below comes from the calls
    // on the member.
    group->setDirty(false);
    m->setValue(0.7f);
    m->setDirty(true);
    EXPECT_FALSE(m->isDirty());
    EXPECT_TRUE(group->isDirty());
    frame->drawDirtyViews();
    EXPECT_EQ(group->draws, 1);
    EXPECT_FALSE(group->isDirty());
}

TEST_F(GroupMemberTest, AnUpdateAskedOfAMemberRedrawsItsGroup) {
    CGroupMember* m = member(1);
    group->setDirty(false);
    m->update(context());
    EXPECT_EQ(group->draws, 0);  // nothing changed, nothing drawn
    m->setValue(0.3f);
    m->update(context());
    EXPECT_EQ(group->draws, 1);
}

TEST_F(GroupMemberTest, HoverHighlightKeysTicksAndPressesDoNothing) {
    CGroupMember* m = member(1);
    m->setValue(0.5f);
    group->setDirty(false);
    m->hoverOn();
    m->highlightOn();
    EXPECT_FALSE(m->isHovered());
    EXPECT_FALSE(m->isHighlighted());
    m->hoverOff();
    m->highlightOff();
    for (int key : {kKeyLeft, kKeyUp, kKeyRight, kKeyDown}) m->onKey(key, {});
    m->tick();
    const std::vector<uint32_t> before = frame->pixels();
    // The frame hands a press to the member, the last view added under the pointer.
    setUser(60, 60, os::kButtonLeft);
    frame->mouseDown(CPoint(60, 60), os::kButtonLeft);
    m->draw(context());
    EXPECT_EQ(frame->pixels(), before);
    EXPECT_FLOAT_EQ(m->getValue(), 0.5f);
    // The qualified call bypasses the member's own isDirty, which answers false even after
    // setDirty(true), and asks the base class.
    EXPECT_FALSE(m->CControl::isDirty());
    EXPECT_FALSE(group->isDirty());
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(editGestures().empty());
}

TEST_F(GroupMemberTest, ACurveMemberMovesItsPointWithoutTellingTheListener) {
    auto* plain = member(3);
    auto* curve = member<CCurveMember>(4);
    plain->setValue(0.1f);
    curve->setValue(0.25f);
    curve->setValue(0.75f);
    EXPECT_EQ(group->points, (std::vector<std::pair<long, float>>{{4, 0.25f}, {4, 0.75f}}));
    EXPECT_FLOAT_EQ(curve->getValue(), 0.75f);
    EXPECT_TRUE(listener.calls.empty());
}

// This group is no CCurvePointOwner, so the member has nowhere to report its point. It must still
// keep its value, and the fixture's unrelated group must not receive the point.
TEST_F(GroupMemberTest, ACurveMemberOfAGroupWithoutPointsOnlyStoresItsValue) {
    auto* other = add(new CCountingGroup(&listener));
    auto* curve = add(new CCurveMember(CRect(0, 0, 10, 10), &listener, 1, other));
    curve->setValue(0.5f);
    EXPECT_FLOAT_EQ(curve->getValue(), 0.5f);
    EXPECT_TRUE(group->points.empty());
}

}  // namespace
}  // namespace controls_test
