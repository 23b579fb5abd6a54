// The control gallery on the headless system: its layout builds one control of every
// kind the library has, bound to the gallery plug-in's parameters.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <typeinfo>
#include <vector>

#include "controls/bar_meter.h"
#include "controls/curve_editor.h"
#include "controls/fader.h"
#include "controls/frame_display.h"
#include "controls/menu_display.h"
#include "controls/momentary_button.h"
#include "controls/multi_slider.h"
#include "controls/note_keyboard.h"
#include "controls/polar_pad.h"
#include "controls/rotary_knob.h"
#include "controls/sector_pad.h"
#include "controls/step_switch.h"
#include "controls/toggle_switch.h"
#include "controls/value_display.h"
#include "controls/xy_pad.h"
#include "gallery/gallery_editor.h"
#include "gallery/gallery_effect.h"
#include "platform/os/headless.h"

namespace {

struct Automation {
    int32_t index;
    float value;
};
std::vector<Automation> gAutomated;

intptr_t VST_CALL recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*,
                                float value) {
    if (opcode == audioMasterAutomate) gAutomated.push_back({index, value});
    return opcode == audioMasterVersion ? 2400 : 0;
}

class GalleryEditorTest : public testing::Test {
protected:
    void SetUp() override {
        os::headless::reset();
        gAutomated.clear();
        editor = static_cast<CGalleryEditor*>(createGalleryEditor(&effect));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->open(os::headless::addFakeWindow(nullptr, {720, 640}, true)));
    }
    void TearDown() override {
        if (editor) editor->close();
    }
    // The record of the layout that builds the first control of this class.
    template <typename Control>
    Control* first() {
        for (int i = 0; i < kGalleryRecordCount; ++i) {
            if (auto* c = dynamic_cast<Control*>(editor->control(i))) return c;
        }
        return nullptr;
    }
    void idleFor(uint32_t milliseconds) {
        os::headless::state().now += milliseconds;
        editor->idle();
    }

    CGalleryEffect effect{recordingHost};
    CGalleryEditor* editor = nullptr;  // owned by the effect
};

TEST_F(GalleryEditorTest, TheLayoutBuildsEveryRecordAndEveryKindOfTheLibrary) {
    std::set<int32_t> kinds;
    for (int i = 0; i < kGalleryRecordCount; ++i) {
        ASSERT_NE(editor->control(i), nullptr) << "record " << i;
        kinds.insert(GalleryLayoutTable[i].kind);
    }
    std::set<int32_t> everyKind;
    for (int32_t kind = 0; kind < 24; ++kind) everyKind.insert(kind);
    EXPECT_EQ(kinds, everyKind);
    EXPECT_EQ(editor->getFrame()->viewCount(), kGalleryRecordCount);
    ASSERT_NE(first<CRotaryKnob>(), nullptr);
    EXPECT_FLOAT_EQ(first<CRotaryKnob>()->getValue(), 0.35f);
    EXPECT_FLOAT_EQ(first<CRotaryKnob>()->getDefaultValue(), 0.35f);
    EXPECT_NE(first<CValueDisplay>(), nullptr);
    EXPECT_NE(first<CMenuDisplay>(), nullptr);
    // Every bitmap control found its artwork.
    for (const auto* c : {static_cast<CControl*>(first<CVerticalFader>()),
                          static_cast<CControl*>(first<CHorizontalFader>()),
                          static_cast<CControl*>(first<CHorizontalStepSwitch>()),
                          static_cast<CControl*>(first<CVerticalStepSwitch>()),
                          static_cast<CControl*>(first<CToggleSwitch>()),
                          static_cast<CControl*>(first<CMomentaryButton>()),
                          static_cast<CControl*>(first<CBarMeter>()),
                          static_cast<CControl*>(first<CDecayingFrameDisplay>()),
                          static_cast<CControl*>(first<CFrameDisplay>())}) {
        ASSERT_NE(c, nullptr);
        EXPECT_NE(c->getBackground(), nullptr) << typeid(*c).name();
    }
}

TEST_F(GalleryEditorTest, AUserEditAutomatesItsParameterAndMovesTheLinkedControls) {
    CRotaryKnob* knob = first<CRotaryKnob>();
    CBarMeter* bar = first<CBarMeter>();
    ASSERT_TRUE(knob && bar);
    ASSERT_EQ(bar->getTag(), knob->getTag());
    knob->setValue(0.75f);
    editor->valueChanged(editor->getFrame()->drawContext(), knob);
    ASSERT_EQ(gAutomated.size(), 1u);
    EXPECT_EQ(gAutomated[0].index, kGalleryKnob);
    EXPECT_FLOAT_EQ(gAutomated[0].value, 0.75f);
    EXPECT_FLOAT_EQ(effect.getParameter(kGalleryKnob), 0.75f);
    EXPECT_FLOAT_EQ(bar->getValue(), 0.75f);
    // Drawn with the knob, at once.
    EXPECT_FALSE(bar->isDirty());
    EXPECT_FALSE(knob->isDirty());
}

TEST_F(GalleryEditorTest, AHostChangeReachesTheControlsAtOnceAndIsDrawnAtTheNextIdle) {
    CToggleSwitch* toggle = first<CToggleSwitch>();
    ASSERT_NE(toggle, nullptr);
    effect.setParameter(kGalleryToggle, 1.0f);
    EXPECT_FLOAT_EQ(toggle->getValue(), 1.0f);
    idleFor(20);
    EXPECT_FLOAT_EQ(toggle->getValue(), 1.0f);
    EXPECT_FALSE(toggle->isDirty());
    EXPECT_TRUE(gAutomated.empty());
}

TEST_F(GalleryEditorTest, AChangeFromAnotherThreadReachesTheControlsAtTheNextIdleOnly) {
    CToggleSwitch* toggle = first<CToggleSwitch>();
    ASSERT_NE(toggle, nullptr);
    std::thread host([this] { effect.setParameter(kGalleryToggle, 1.0f); });
    host.join();
    EXPECT_FLOAT_EQ(toggle->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(effect.getParameter(kGalleryToggle), 1.0f);
    idleFor(20);
    EXPECT_FLOAT_EQ(toggle->getValue(), 1.0f);
    EXPECT_FALSE(toggle->isDirty());
    EXPECT_TRUE(gAutomated.empty());
}

TEST_F(GalleryEditorTest, TheButtonLightsTheLampWhichDecaysOverTheTicks) {
    CMomentaryButton* button = first<CMomentaryButton>();
    CDecayingFrameDisplay* lamp = first<CDecayingFrameDisplay>();
    ASSERT_TRUE(button && lamp);
    button->setValue(1.0f);
    editor->valueChanged(nullptr, button);
    button->setValue(0.0f);
    editor->valueChanged(nullptr, button);
    EXPECT_FLOAT_EQ(lamp->getValue(), 1.0f);
    // Held for 300 ms, then a tenth less every 100 ms.
    for (int tick = 0; tick < 3; ++tick) idleFor(100);
    EXPECT_NEAR(lamp->getValue(), 0.9f, 1e-6f);
    for (int tick = 0; tick < 9; ++tick) idleFor(100);
    EXPECT_EQ(lamp->getValue(), 0.0f);
}

TEST_F(GalleryEditorTest, WithoutAWindowItDoesNotOpen) {
    os::headless::state().refuseWindows = true;
    EXPECT_FALSE(editor->open(os::headless::addFakeWindow(nullptr, {720, 640}, true)));
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_EQ(editor->control(0), nullptr);
    editor->idle();
}

// The tags of a group's members in list order.
std::vector<long> memberTags(const CGroupControl* group) {
    std::vector<long> tags;
    for (CGroupMemberLink* link = group->firstMember(); link; link = link->next) {
        tags.push_back(link->memberControl()->getTag());
    }
    return tags;
}

TEST_F(GalleryEditorTest, EachGroupHoldsItsParametersInItsMembersOrder) {
    const CGroupControl* pad = first<CXYPad>();
    const CGroupControl* sector = first<CSectorPad>();
    const CGroupControl* keyboard = first<CNoteKeyboard>();
    const CGroupControl* slider = first<CMultiSlider>();
    const CGroupControl* curve = first<CCurveEditor>();
    const CGroupControl* polar = nullptr;
    for (int i = 0; i < kGalleryRecordCount && !polar; ++i) {
        auto* c = dynamic_cast<CPolarPad*>(editor->control(i));
        if (c && !dynamic_cast<CSectorPad*>(c)) polar = c;
    }
    ASSERT_TRUE(pad && polar && sector && keyboard && slider && curve);
    EXPECT_EQ(memberTags(pad), (std::vector<long>{kGalleryPadY, kGalleryPadX}));
    EXPECT_EQ(memberTags(polar), (std::vector<long>{kGalleryAngle, kGalleryDistance}));
    EXPECT_EQ(memberTags(sector), (std::vector<long>{kGallerySectorAngle, kGallerySectorDistance,
                                                      kGallerySectorSize, kGallerySectorWidth}));
    EXPECT_EQ(memberTags(keyboard), (std::vector<long>{kGalleryNote1, kGalleryNote2, kGalleryNote3}));
    EXPECT_EQ(memberTags(slider),
              (std::vector<long>{kGalleryHandle1, kGalleryHandle2, kGalleryHandle3}));
    EXPECT_EQ(memberTags(curve).size(), 8u);
    EXPECT_FLOAT_EQ(pad->memberAt(1)->getValue(), 0.3f) << "bound to its parameter";
    // The curve's points stand where their parameters put them: 156 x 78 positions.
    const auto* points = static_cast<const CCurveEditor*>(curve);
    EXPECT_EQ(points->getPixelPosition(0), CPoint(0, 55));
    EXPECT_EQ(points->getPixelPosition(1), CPoint(54, 16));
    EXPECT_EQ(points->getPixelPosition(3), CPoint(155, 23));
    // No member takes a click: the group under the pointer gets it.
    for (int i = 0; i < kGalleryRecordCount; ++i) {
        if (dynamic_cast<CGroupMember*>(editor->control(i))) {
            EXPECT_TRUE(editor->control(i)->mouseableArea.isEmpty()) << "record " << i;
        }
    }
}

TEST_F(GalleryEditorTest, AHostChangeOfACurveParameterMovesItsPointAtTheNextIdle) {
    auto* curve = first<CCurveEditor>();
    ASSERT_NE(curve, nullptr);
    effect.setParameter(kGalleryCurveY1, 0.5f);
    idleFor(20);
    EXPECT_EQ(curve->getPixelPosition(1), CPoint(54, 39));
    EXPECT_TRUE(gAutomated.empty());
}

TEST_F(GalleryEditorTest, ClosedItHoldsNoControlsAndIdleDoesNothing) {
    editor->close();
    EXPECT_EQ(editor->control(0), nullptr);
    effect.setParameter(kGalleryKnob, 0.1f);
    editor->idle();
    ASSERT_TRUE(editor->open(os::headless::addFakeWindow(nullptr, {720, 640}, true)));
    EXPECT_FLOAT_EQ(first<CRotaryKnob>()->getValue(), 0.1f);
}

}  // namespace
