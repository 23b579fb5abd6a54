// The factory rows of the library's controls: which class each kind builds and
// where the record's words go, and how members find their group.
#include <gtest/gtest.h>

#include <vector>

#include "controls/bar_meter.h"
#include "controls/curve_member.h"
#include "controls/frame_display.h"
#include "controls/group_member.h"
#include "controls/momentary_button.h"
#include "controls/rotary_knob.h"
#include "controls/step_switch.h"
#include "controls/toggle_switch.h"
#include "tests/editor/factory_fixture.h"

namespace {

using editor_test::FactoryTest;

ControlSpec record(int32_t kind, int32_t tag = 0) {
    ControlSpec spec{};
    spec.kind = kind;
    spec.tag = tag;
    spec.x = 10;
    spec.y = 20;
    spec.width = 40;
    spec.height = 30;
    spec.background = 1;
    spec.altBackground = 2;
    spec.handleBitmap = 3;
    spec.bitmapOffset = {4, 5};
    spec.keySteps = 8.0f;
    spec.stepArgument = 0x3F000000;
    spec.word1 = 64;
    spec.word2 = 30;
    spec.word3 = 225;
    spec.word4 = 135;
    spec.styleFlags = 0x10;
    return spec;
}

TEST_F(FactoryTest, TheKnobTakesFramesAnglesOffsetAndSteps) {
    auto* knob = build<CRotaryKnob>({record(3, 2)}, 0);
    ASSERT_NE(knob, nullptr);
    // Position plus size gives the far corner: 10 + 40 and 20 + 30.
    EXPECT_EQ(knob->size, CRect(10, 20, 50, 50));
    EXPECT_EQ(knob->getTag(), 2);
    EXPECT_EQ(knob->getListener(), &listener);
    EXPECT_EQ(knob->getFrameCount(), 64);
    EXPECT_EQ(knob->getFrameHeight(), 30);
    EXPECT_EQ(knob->getBackground(), bitmaps[1]);
    EXPECT_EQ(knob->getAltBackground(), bitmaps[2]);
    // The record names handle bitmap 3, but a knob does not take it; the style flags below are
    // dropped in the same way.
    EXPECT_EQ(knob->getHandleBitmap(), nullptr);
    // The record's 225 arrives as 225 - 360 = -135, so the start lies below the end and the sweep
    // to 135 covers 270 degrees.
    EXPECT_EQ(knob->getStartAngle(), -135);
    EXPECT_EQ(knob->getEndAngle(), 135);
    EXPECT_EQ(knob->getBitmapOffset(), CPoint(4, 5));
    EXPECT_FLOAT_EQ(knob->getKeySteps(), 8.0f);
    EXPECT_EQ(knob->getStepArgument(), 0x3F000000u);
    EXPECT_EQ(knob->getStyleFlags(), 0u);
}

TEST_F(FactoryTest, BothStepSwitchesTakeFrameHeightAndPositionsFromWordsTwoAndThree) {
    ControlSpec horizontal = record(8);
    // Word 3 is the position count for these kinds, so the helper's 225 has to be replaced.
    horizontal.word3 = 5;
    ControlSpec vertical = record(9);
    vertical.word3 = 3;
    auto* across = build<CHorizontalStepSwitch>({horizontal}, 0);
    auto* upright = build<CVerticalStepSwitch>({vertical}, 0);
    ASSERT_TRUE(across && upright);
    // The vertical switch derives from the horizontal one, so a build as the horizontal class
    // would accept either. This cast shows that kind 8 gives the plain one.
    EXPECT_EQ(dynamic_cast<CVerticalStepSwitch*>(across), nullptr);
    EXPECT_EQ(across->getFrameHeight(), 30);
    EXPECT_EQ(across->getPositionCount(), 5);
    // The steps come from the positions and not from the record's 8: five positions have four gaps
    // between them, three have two.
    EXPECT_FLOAT_EQ(across->getKeySteps(), 4.0f);
    EXPECT_EQ(upright->getPositionCount(), 3);
    EXPECT_FLOAT_EQ(upright->getKeySteps(), 2.0f);
    // Both switches go through the base class pointer, as these fields are read alike for either
    // direction.
    for (CHorizontalStepSwitch* s : std::vector<CHorizontalStepSwitch*>{across, upright}) {
        EXPECT_EQ(s->getBackground(), bitmaps[1]);
        EXPECT_EQ(s->getAltBackground(), bitmaps[2]);
        EXPECT_EQ(s->getBitmapOffset(), CPoint(4, 5));
        EXPECT_EQ(s->getStyleFlags(), 0u);
        EXPECT_FLOAT_EQ(s->getDefaultValue(), 0.0f);
    }
}

TEST_F(FactoryTest, ToggleAndButtonTakeTheirBitmapsStyleAndPressedOffset) {
    auto* toggle = build<CToggleSwitch>({record(10)}, 0);
    auto* button = build<CMomentaryButton>({record(11)}, 0);
    ASSERT_TRUE(toggle && button);
    EXPECT_EQ(toggle->getAltBackground(), bitmaps[2]);
    EXPECT_EQ(toggle->getStyleFlags(), 0x10u);
    EXPECT_TRUE(toggle->isReversed());
    // With two states a single step covers the whole range, so the record's 8 steps are not used.
    EXPECT_FLOAT_EQ(toggle->getKeySteps(), 1.0f);
    // The record's offset (4, 5) is ignored by the toggle but kept by the button below. With the
    // style flags it is the other way round.
    EXPECT_EQ(toggle->getBitmapOffset(), CPoint(0, 0));
    // Word1 is the button's pressed offset.
    EXPECT_EQ(button->getPressedOffset(), 64);
    EXPECT_EQ(button->getBackground(), bitmaps[1]);
    EXPECT_EQ(button->getAltBackground(), bitmaps[2]);
    EXPECT_EQ(button->getBitmapOffset(), CPoint(4, 5));
    EXPECT_EQ(button->getStyleFlags(), 0u);
}

TEST_F(FactoryTest, MetersAndFrameDisplaysTakeTheirWordsAndNoListener) {
    auto* meter = build<CBarMeter>({record(19)}, 0);
    auto* decaying = build<CDecayingFrameDisplay>({record(20)}, 0);
    auto* frames = build<CFrameDisplay>({record(21)}, 0);
    ASSERT_TRUE(meter && decaying && frames);
    EXPECT_EQ(meter->getSegmentSize(), 64);
    EXPECT_EQ(decaying->getFrameCount(), 64);
    EXPECT_EQ(decaying->getFrameHeight(), 30);
    EXPECT_EQ(decaying->getHoldTime(), 225);
    EXPECT_EQ(decaying->getDecayTime(), 135);
    // Hold and decay run over time, so this display asks for ticks; the plain frame display below
    // does not.
    EXPECT_TRUE(decaying->getWantsTick());
    EXPECT_EQ(frames->getFrameCount(), 64);
    EXPECT_EQ(frames->getFrameHeight(), 30);
    EXPECT_FALSE(frames->getWantsTick());
    for (CPluginControl* c : std::vector<CPluginControl*>{meter, decaying, frames}) {
        // These kinds only display, so the factory gives them no listener even though the fixture
        // has one.
        EXPECT_EQ(c->getListener(), nullptr);
        EXPECT_EQ(c->getBackground(), bitmaps[1]);
        EXPECT_EQ(c->getHandleBitmap(), bitmaps[3]);
        // The record names alternative background 2, which these rows do not pass on, although
        // they do pass the handle bitmap.
        EXPECT_EQ(c->getAltBackground(), nullptr);
        EXPECT_EQ(c->getStyleFlags(), 0x10u);
    }
}

// A group of whichever group kind a test gives it a row for.
class CTestGroup : public CGroupControl {
public:
    explicit CTestGroup(const FactoryInput& in)
        : CGroupControl(in.rect, in.listener, in.record.tag, {}) {}
    void draw(CDrawContext*) override { setDirty(false); }
};

CPluginControl* testGroup(const FactoryInput& in) { return new CTestGroup(in); }

// The test's group rows come first, so they hold whatever rows the product adds.
std::vector<FactoryRow> rowsWithTestGroups() {
    std::vector<FactoryRow> rows;
    // These are the six kinds that have members. The remaining fields of each row keep their
    // defaults, so a group gets the listener and is itself no member.
    for (int32_t kind : {4, 6, 13, 15, 17, 22}) rows.push_back({ControlKind(kind), testGroup});
    rows.insert(rows.end(), FactoryTable, FactoryTable + kFactoryRowCount);
    return rows;
}

// The number in word1 is what members look for. The tag is -1, so a group cannot be mistaken for
// one of the tagged members.
ControlSpec groupRecord(int32_t kind, int32_t number) {
    ControlSpec spec = record(kind, -1);
    spec.word1 = number;
    return spec;
}

ControlSpec memberRecord(int32_t kind, int32_t number, int32_t tag) {
    ControlSpec spec = record(kind, tag);
    spec.word1 = number;
    return spec;
}

// Walks the group's linked list from its first member and returns the tags in list order, checking
// on the way that each link points back to this group. A null pointer or a control that is no
// group gives an empty list, so an empty result alone does not prove that the group was built.
std::vector<long> memberTags(CPluginControl* group) {
    std::vector<long> tags;
    auto* g = dynamic_cast<CGroupControl*>(group);
    for (CGroupMemberLink* link = g ? g->firstMember() : nullptr; link; link = link->next) {
        tags.push_back(link->memberControl()->getTag());
        EXPECT_EQ(link->owner, g);
    }
    return tags;
}

TEST_F(FactoryTest, MembersJoinTheFirstEarlierGroupOfTheirNumberInReverseTableOrder) {
    const std::vector<FactoryRow> rows = rowsWithTestGroups();
    // The numbers at the right are record indexes, which are also the indexes into the built
    // controls. A record that builds nothing leaves a null in its place, so later indexes do not
    // shift.
    const std::vector<ControlSpec> layout = {
        memberRecord(14, 7, 0),  // 0: its group comes later
        groupRecord(13, 7),      // 1
        memberRecord(14, 7, 1),  // 2
        groupRecord(13, 8),      // 3
        groupRecord(13, 7),      // 4: a second group 7 is never found
        memberRecord(14, 7, 2),  // 5
        memberRecord(14, 8, 3),  // 6
        memberRecord(14, 9, 4),  // 7: no group 9
        memberRecord(16, 7, 5),  // 8: no polar pad 7
        groupRecord(15, 7),      // 9
        memberRecord(16, 7, 6),  // 10
    };
    const std::vector<CPluginControl*> c = buildAll(layout, rows.data(), int(rows.size()));
    // Record 0 has a matching group at index 1, but the search looks only at earlier records.
    // Records 7 and 8 find no group of their number and kind.
    for (int i : {0, 7, 8}) EXPECT_EQ(c[i], nullptr) << i;
    // A new member goes to the front of the list: record 2 joins with tag 1, then record 5 with
    // tag 2, which gives 2, 1.
    EXPECT_EQ(memberTags(c[1]), (std::vector<long>{2, 1}));
    EXPECT_EQ(memberTags(c[3]), (std::vector<long>{3}));
    // The search had already ended at record 1, so this second group 7 stays empty.
    EXPECT_TRUE(memberTags(c[4]).empty());
    // Groups of different kinds may share a number: member 10 asks for a group of kind 15 and so
    // passes over both XY pads numbered 7.
    EXPECT_EQ(memberTags(c[9]), (std::vector<long>{6}));
    for (int i : {2, 5, 6, 10}) {
        auto* member = dynamic_cast<CGroupMember*>(c[i]);
        ASSERT_NE(member, nullptr) << i;
        EXPECT_EQ(dynamic_cast<CCurveMember*>(c[i]), nullptr) << i;
        EXPECT_EQ(member->getListener(), &listener);
        EXPECT_EQ(member->size, CRect(10, 20, 50, 50));
        // The record names background 1, but a member takes none.
        EXPECT_EQ(member->getBackground(), nullptr);
    }
}

TEST_F(FactoryTest, EveryMemberKindFindsItsOwnGroupKindAndCurvesGetCurveMembers) {
    const std::vector<FactoryRow> rows = rowsWithTestGroups();
    struct Pair {
        int32_t group;
        int32_t member;
    };
    for (const Pair p : {Pair{4, 5}, Pair{6, 7}, Pair{13, 14}, Pair{15, 16}, Pair{17, 18},
                         Pair{22, 23}}) {
        SCOPED_TRACE(p.member);
        // A group of the wrong kind with the same number is passed over.
        const int32_t otherKind = p.group == 4 ? 6 : 4;
        // The wrong group stands first on purpose: a search by number alone would stop there, and
        // the member would end up in the wrong list.
        const std::vector<CPluginControl*> c = buildAll(
            {groupRecord(otherKind, 1), groupRecord(p.group, 1), memberRecord(p.member, 1, 3)},
            rows.data(), int(rows.size()));
        EXPECT_TRUE(memberTags(c[0]).empty());
        EXPECT_EQ(memberTags(c[1]), (std::vector<long>{3}));
        // Of the six member kinds only 7 builds the curve class.
        EXPECT_EQ(dynamic_cast<CCurveMember*>(c[2]) != nullptr, p.member == 7);
    }
}

TEST_F(FactoryTest, AMemberOfAGroupRecordThatBuiltNothingYieldsNothing) {
    // The group record exists but its row builds no control.
    std::vector<FactoryRow> rows = {{ControlKind(13), [](const FactoryInput&) -> CPluginControl* {
                                         return nullptr;
                                     }}};
    rows.insert(rows.end(), FactoryTable, FactoryTable + kFactoryRowCount);
    const std::vector<CPluginControl*> c =
        buildAll({groupRecord(13, 1), memberRecord(14, 1, 0)}, rows.data(), int(rows.size()));
    // The search does find the group's record, but there is no control behind it to join, so the
    // member must be left out too and not built on a null group.
    EXPECT_EQ(c[1], nullptr);
}

}  // namespace
