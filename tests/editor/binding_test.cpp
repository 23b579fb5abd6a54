// Controls and parameters following each other through the real effect: a user's
// drag reaches the effect and the host, the host's automation reaches the controls.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "controls/fader.h"
#include "controls/value_display.h"
#include "editor/create_effect_editor.h"
#include "editor/effect_editor.h"
#include "editor/key_steps.h"
#include "plugin/effect.h"
#include "tests/editor/editor_test_support.h"

namespace {

using namespace editor_test;
using os::headless::state;

struct HostCall {
    int32_t opcode;
    int32_t index;
    float value;
};

// The host callback is a plain function with no object of its own, so the record is a static. It
// outlives each test, which is why SetUp clears it.
std::vector<HostCall>& hostCalls() {
    static std::vector<HostCall> calls;
    return calls;
}

// Keeps only automation and the begin and end of edits, so an empty record means the host heard
// none of these three. The version query gets 2400, and every other opcode gets 0.
intptr_t VST_CALL recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*,
                                float opt) {
    if (opcode == audioMasterVersion) return 2400;
    if (opcode == audioMasterAutomate || opcode == audioMasterBeginEdit ||
        opcode == audioMasterEndEdit) {
        hostCalls().push_back({opcode, index, opt});
    }
    return 0;
}

class BindingTest : public testing::Test {
protected:
    void SetUp() override {
        // The headless system is reset first, so that the editor opens into windows made for this
        // test alone.
        windows = resetHeadless();
        hostCalls().clear();
        effect = std::make_unique<CEffect>(recordingHost, createEffectEditor);
        editor = static_cast<CEffectEditor*>(effect->getEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->open(windows.parent));
        // The editor hovers controls only while focus is on a window it accepts, and the host's
        // parent is one of them.
        state().focus = windows.parent;
        // The first idle does the opening draw, so tests start with clean controls and no update
        // posted.
        editor->idle();
    }
    void TearDown() override {
        // The hook may hold references to locals of a test body that has already returned, so it
        // goes before anything else runs.
        state().onSleep = nullptr;
        if (editor->isEditorOpen()) editor->close();
    }

    CPluginControl* control(int index) { return editor->control(index); }
    os::headless::WindowRecord* window() { return os::headless::lastWindow(); }

    HostWindows windows{};
    std::unique_ptr<CEffect> effect;
    CEffectEditor* editor = nullptr;
};

TEST_F(BindingTest, OpeningGivesEveryControlItsParameterDefaultAndStepRule) {
    const float defaults[kNumParams] = {0.2f, 0.35f, 0.0f, 0.25f, 0.36f};
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->right, 320);
    EXPECT_EQ(rect->bottom, 255);
    EXPECT_EQ(editor->getFrame()->getBackground(), editor->bitmap(1));
    EXPECT_EQ(editor->getFrame()->viewCount(), 10);
    // Controls come in pairs, the fader at 2p and its display at 2p + 1, so i / 2 is the
    // parameter: control 7 shows parameter 3.
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(control(i), nullptr);
        EXPECT_FLOAT_EQ(control(i)->getValue(), effect->getParameter(i / 2)) << i;
        EXPECT_FLOAT_EQ(control(i)->getDefaultValue(), defaults[i / 2]) << i;
        EXPECT_EQ(control(i)->getStepFunction(), KeyStepTable[0]) << i;
    }
    EXPECT_TRUE(effect->getAeffect()->flags & effFlagsHasEditor);
}

TEST_F(BindingTest, DraggingTheWarpFaderStoresAutomatesAndRedrawsItsDisplayAtOnce) {
    auto* fader = control(0);
    auto* display = control(1);
    state().pointerScreen = {119, 100};
    editor->idle();
    ASSERT_EQ(editor->hoveredControl(), 0);

    // The handle's centre follows the pointer: y 66 is value 1, each 1.44 px one step.
    int sleeps = 0;
    bool displayDrawnWithFader = false;
    int hoverDuringDrag = -2;
    // The press below runs the whole drag before it returns, so the user's later moves are played
    // from this hook, called each time the drag sleeps. By the first sleep the press itself has
    // been handled, so fader and display must already be drawn with the same value. The 40th sleep
    // lets the button go, which ends the drag.
    state().onSleep = [&] {
        ++sleeps;
        if (sleeps == 1) {
            displayDrawnWithFader = !display->isDirty() && !fader->isDirty() &&
                                    display->getValue() == fader->getValue();
            // 72 pixels below value 1 is half of a track of 144 pixels (100 steps of 1.44), hence
            // 0.5. The x of 300 is off the fader, so only the drag can keep it hovered.
            state().pointerScreen = {300, 66 + 72};  // off the fader, half way down
        } else if (sleeps == 40) {
            hoverDuringDrag = editor->hoveredControl();
            state().buttons = 0;
        }
    };
    // The live button state is set before the press, because the drag lasts as long as it reads
    // the button as held.
    state().buttons = os::kButtonLeft;
    os::headless::press(window(), {119, 66}, os::kButtonLeft);

    EXPECT_TRUE(displayDrawnWithFader);
    EXPECT_EQ(hoverDuringDrag, 0) << "the drag keeps the fader hovered";
    EXPECT_FLOAT_EQ(effect->getParameter(0), 0.5f);
    EXPECT_FLOAT_EQ(display->getValue(), 0.5f);
    // At least four calls: the begin, two automations and the end.
    ASSERT_GE(hostCalls().size(), 4u);
    EXPECT_EQ(hostCalls().front().opcode, audioMasterBeginEdit);
    EXPECT_EQ(hostCalls().back().opcode, audioMasterEndEdit);
    std::vector<float> automated;
    for (const HostCall& call : hostCalls()) {
        if (call.opcode == audioMasterAutomate) {
            EXPECT_EQ(call.index, 0);
            automated.push_back(call.value);
        }
    }
    // The press sends 1.0 and the move 0.5. The many sleeps with the pointer at rest send nothing
    // more.
    EXPECT_THAT(automated, testing::ElementsAre(1.0f, 0.5f));
}

TEST_F(BindingTest, HostAutomationReachesFaderAndDisplayAtTheNextIdleWithoutEcho) {
    effect->setParameter(1, 0.8f);
    // The values reach both controls within the call; only the drawing waits for the idle.
    EXPECT_FLOAT_EQ(control(2)->getValue(), 0.8f);
    EXPECT_FLOAT_EQ(control(3)->getValue(), 0.8f);
    EXPECT_TRUE(control(2)->isDirty() && control(3)->isDirty());
    EXPECT_TRUE(editor->isUpdatePosted());

    editor->idle();
    EXPECT_FALSE(control(2)->isDirty() || control(3)->isDirty());
    EXPECT_FLOAT_EQ(control(0)->getValue(), 0.2f) << "other parameters untouched";
    // A value that came from the host must not be sent back to it as automation.
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(BindingTest, ParametersWhileClosedChangeNothingAndReopeningShowsThem) {
    editor->close();
    effect->setParameter(1, 0.3f);
    EXPECT_FALSE(editor->isUpdatePosted());
    ASSERT_TRUE(editor->open(windows.parent));
    // Nothing was kept for the closed editor; open reads the current value from the effect.
    EXPECT_FLOAT_EQ(control(2)->getValue(), 0.3f);
    EXPECT_FLOAT_EQ(control(3)->getValue(), 0.3f);
}

TEST_F(BindingTest, AnIndexOfNoControlStillPostsAnUpdate) {
    ASSERT_FALSE(editor->isUpdatePosted());
    // Index 7 is past the five parameters, so no control carries it. None of the defaults is 0.5,
    // so a control that took the value by mistake would show.
    effect->setParameter(7, 0.5f);
    EXPECT_TRUE(editor->isUpdatePosted());
    for (int i = 0; i < 10; ++i) EXPECT_NE(control(i)->getValue(), 0.5f) << i;
}

TEST_F(BindingTest, TheUpArrowOverAFaderStepsItsParameterAndTellsTheHost) {
    state().pointerScreen = {119, 100};
    editor->idle();
    state().arrowPressed[int(os::ArrowKey::Up)] = true;
    // Arrow keys are read on the 100 ms tick, so the clock has to move that far before the idle.
    state().now += 100;
    editor->idle();
    // One key step is a hundredth of the range here: 0.2 + 0.01 = 0.21.
    EXPECT_FLOAT_EQ(effect->getParameter(0), 0.21f);
    EXPECT_FLOAT_EQ(control(1)->getValue(), 0.21f);
    // A key step sends a single automation, without the begin and end of an edit that surround a
    // drag.
    ASSERT_EQ(hostCalls().size(), 1u);
    EXPECT_EQ(hostCalls()[0].opcode, audioMasterAutomate);
}

// The effect keeps whatever float a host stores; the controls draw it soundly: the
// handle stays on its track, and a display says what is no finite number.
TEST_F(BindingTest, ValuesBeyondTheRangeOrNoNumberAreDrawnSoundly) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // One kind of odd value for each parameter: not a number, below the range, infinite, finite
    // but huge, and just above the range.
    const float stored[kNumParams] = {nan, -1.0f, inf, 1e30f, 2.0f};
    for (int i = 0; i < kNumParams; ++i) effect->setParameter(i, stored[i]);
    editor->idle();
    EXPECT_TRUE(std::isnan(effect->getParameter(0)));

    // Displays show a hundred times the value without holding it to the range: -1 gives "-100" and
    // 2 gives "200". 1e30 is too long for the text and stops at "999999999".
    const char* texts[kNumParams] = {"nan", "-100", "inf", "999999999", "200"};
    // The handle is held to its track: values above 1 put it at the start position, -1 at the end
    // position, and a value that is no number goes to the end too.
    const bool atTheTop[kNumParams] = {false, false, true, true, true};
    for (int i = 0; i < kNumParams; ++i) {
        auto* fader = static_cast<CVerticalFader*>(control(2 * i));
        EXPECT_EQ(fader->getHandlePosition(),
                  atTheTop[i] ? fader->getStartPosition() : fader->getEndPosition())
            << i;
        char text[kValueTextSize];
        static_cast<CValueDisplay*>(control(2 * i + 1))->formatValue(text);
        EXPECT_EQ(std::string(text), texts[i]) << i;
    }
    EXPECT_EQ(static_cast<CVerticalFader*>(control(0))->getHandlePosition(), 201);
}

// Values that live only in the editor, and tags beyond the parameters, through a
// layout of probes on a small effect.
class EditorOnlyBindingTest : public testing::Test {
protected:
    void SetUp() override {
        resetHeadless();
        ControlSpec local = probeRecord(-1, 0, 0, 10, 10);
        local.initialValue = 0.4f;
        ControlSpec beyond = probeRecord(5, 40, 0, 10, 10);
        beyond.initialValue = 0.6f;
        // Probes 0 and 2 share the tag -1, probe 1 is bound to the real parameter 0, and probes 3
        // and 4 share the tag 5, one past the last parameter.
        records = {local, probeRecord(0, 20, 0, 10, 10), local, beyond, beyond};
        editor = new CEffectEditor(&effect, effect, layoutOf(records));
        ASSERT_TRUE(editor->open(os::headless::addFakeWindow(nullptr, {320, 255}, true)));
    }
    CProbeControl* probe(int index) { return static_cast<CProbeControl*>(editor->control(index)); }

    TestEffect effect;
    std::vector<ControlSpec> records;
    CEffectEditor* editor = nullptr;
};

TEST_F(EditorOnlyBindingTest, OtherTagsStartFromTheirRecord) {
    for (int i : {0, 2, 3}) {
        EXPECT_FLOAT_EQ(probe(i)->getDefaultValue(), records[i].initialValue) << i;
    }
    // A negative tag has no parameter behind it, so its value starts from the record's 0.4. A tag
    // past the parameters still asks the effect, so it starts at 0 although its record says 0.6.
    EXPECT_FLOAT_EQ(probe(0)->getValue(), 0.4f);
    EXPECT_FLOAT_EQ(probe(3)->getValue(), 0.0f) << "the effect answers 0 beyond its parameters";
}

TEST_F(EditorOnlyBindingTest, ANegativeTagPassesItsValueToItsTwinOnly) {
    probe(0)->userSets(0.9f, nullptr);
    EXPECT_FLOAT_EQ(probe(2)->getValue(), 0.9f);
    // 0.1 is what TestEffect stores for parameter 0 from the start, so the edit did not leak into
    // the real parameter.
    EXPECT_FLOAT_EQ(probe(1)->getValue(), 0.1f);
    EXPECT_TRUE(effect.automated.empty());
}

TEST_F(EditorOnlyBindingTest, ATagBeyondTheParametersPassesNothingOn) {
    // With a draw context at hand the edited control is drawn inside the call, and the probe's
    // draw is what clears its dirty flag.
    probe(3)->userSets(0.9f, editor->getFrame()->drawContext());
    EXPECT_FLOAT_EQ(probe(4)->getValue(), 0.0f);
    EXPECT_TRUE(effect.automated.empty());
    EXPECT_FALSE(probe(3)->isDirty()) << "redrawn at once";
}

TEST(StepRuleBinding, NumbersOutsideTheTableGiveTheBuiltInRule) {
    resetHeadless();
    // Both ends of the table, 0 and 8, and then numbers just outside it and far from it on either
    // side.
    const int32_t numbers[] = {0, 8, -1, 9, 1000, INT32_MIN};
    std::vector<ControlSpec> records;
    for (int32_t number : numbers) {
        records.push_back(probeRecord(0, 12 * int(records.size()), 0, 10, 10));
        records.back().stepFunctionIndex = number;
    }
    TestEffect effect;
    auto* editor = new CEffectEditor(&effect, effect, layoutOf(records));
    ASSERT_TRUE(editor->open(os::headless::addFakeWindow(nullptr, {320, 255}, true)));
    // A null step function stands for the control's built-in rule, so every number outside the
    // table must give null.
    const KeyStepFn expected[] = {KeyStepTable[0], KeyStepTable[8], nullptr,
                                  nullptr,         nullptr,         nullptr};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(editor->control(int(i))->getStepFunction(), expected[i]) << numbers[i];
    }
    editor->close();
}

}  // namespace
