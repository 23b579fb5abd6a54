// The real effect and editor with presses handled on stacks of their own, as the X11
// and Win32 windows handle them: a drag returns to the host at its first idle step
// and goes on at each host idle, sending what a drag on the host's stack sends, and
// a host that closes the editor or the effect meanwhile ends it cleanly.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "editor/create_effect_editor.h"
#include "editor/effect_editor.h"
#include "platform/os/headless.h"
#include "plugin/effect.h"
#include "tests/plugin/fake_host.h"

namespace {

using os::PointerEvent;
using os::headless::state;

// The "Warp" fader: its value 1 at y 66, its track 144 pixels long.
constexpr int kFaderX = 119;
constexpr int kValueOneY = 66;

// What the user does after pressing on the fader: down half the track, back up a
// quarter, below its end, then the release there.
std::deque<PointerEvent> userDrag() {
    const auto motion = [](int y) {
        return PointerEvent{PointerEvent::Kind::Motion, {kFaderX, y}, os::kButtonLeft, 0};
    };
    return {motion(kValueOneY + 72), motion(kValueOneY + 36), motion(kValueOneY + 200),
            PointerEvent{PointerEvent::Kind::Release, {kFaderX, kValueOneY + 200}, 0, os::kButtonLeft}};
}

struct Gesture {
    int32_t opcode;
    int32_t index;
    float value;
    bool operator==(const Gesture&) const = default;
};

std::vector<Gesture> gestures() {
    std::vector<Gesture> seen;
    for (const HostCall& call : fakeHost().calls) {
        if (call.opcode == audioMasterAutomate || call.opcode == audioMasterBeginEdit ||
            call.opcode == audioMasterEndEdit)
            seen.push_back({call.opcode, call.index, call.opcode == audioMasterAutomate ? call.opt : 0.0f});
    }
    return seen;
}

size_t countOf(int32_t opcode) { return fakeHost().callsOf(opcode).size(); }

// Closes the editor from inside the plug-in's first automation, which a drag on its
// own stack sends from there.
AEffect* closeOnAutomate = nullptr;

intptr_t VST_CALL closingHost(AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr,
                              float opt) {
    const intptr_t answer = fakeHostCallback(effect, opcode, index, value, ptr, opt);
    if (opcode == audioMasterAutomate && effect == closeOnAutomate) {
        closeOnAutomate = nullptr;
        effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    }
    return answer;
}

class DragOnItsOwnStack : public testing::Test {
protected:
    void SetUp() override {
        os::headless::reset();
        resetFakeHost();
        parent = os::headless::addFakeWindow(nullptr, {320, 255}, true);
        state().focus = parent;
        useHost(fakeHostCallback);
    }
    void TearDown() override { os::headless::reset(); }

    void useHost(audioMasterCallback host) {
        effect.reset();
        effect = std::make_unique<HostedEffect>(createEffectInstance(host, createEffectEditor));
        ASSERT_NE(effect->get(), nullptr);
    }
    intptr_t open() { return effect->dispatch(effEditOpen, 0, 0, parent); }
    void idle() { effect->dispatch(effEditIdle); }
    void close() { effect->dispatch(effEditClose); }
    // The press on the fader, with what the user does next waiting among the window's
    // events.
    void pressFader(std::deque<PointerEvent> next) {
        os::headless::WindowRecord* window = state().windows.at(0);
        window->pointerEvents = std::move(next);
        os::headless::press(window, {kFaderX, kValueOneY}, os::kButtonLeft);
    }

    os::WindowHandle parent = nullptr;
    std::unique_ptr<HostedEffect> effect;
};

TEST_F(DragOnItsOwnStack, ReturnsAtOnceGoesOnAtEachHostIdleAndSendsWhatADragOnTheHostsStackSends) {
    ASSERT_EQ(open(), 1);
    idle();
    pressFader(userDrag());
    const std::vector<Gesture> onHostStack = gestures();
    const float valueAfter = effect->getParameter(0);
    close();

    resetFakeHost();
    state().pressesOnFibers = true;
    ASSERT_EQ(open(), 1);
    idle();
    pressFader(userDrag());
    EXPECT_EQ(countOf(audioMasterBeginEdit), 1u);
    EXPECT_EQ(countOf(audioMasterEndEdit), 0u) << "the press returned before the release was read";
    EXPECT_EQ(countOf(audioMasterIdle), 0u) << "the host's idle is the host's business again";
    int idles = 0;
    while (countOf(audioMasterEndEdit) == 0 && idles < 20) {
        idle();
        ++idles;
    }
    EXPECT_LE(idles, 5) << "one pointer event per host idle";
    EXPECT_EQ(gestures(), onHostStack);
    EXPECT_FLOAT_EQ(effect->getParameter(0), valueAfter);
    EXPECT_FLOAT_EQ(valueAfter, 0.0f);

    // The next press is a drag of its own again.
    pressFader({PointerEvent{PointerEvent::Kind::Release, {kFaderX, kValueOneY}, 0, os::kButtonLeft}});
    idle();
    EXPECT_EQ(countOf(audioMasterBeginEdit), 2u);
    EXPECT_EQ(countOf(audioMasterEndEdit), 2u);
    close();
    EXPECT_TRUE(state().windows.empty());
}

// The host closes the editor, or destroys the effect, while the drag waits for the
// next idle: the drag ends there and then, the host hears the end of the edit, and
// nothing of the editor's window is left.
TEST_F(DragOnItsOwnStack, EndsWhenTheHostClosesTheEditorOrTheEffectMeanwhile) {
    for (const bool closeEffect : {false, true}) {
        SCOPED_TRACE(closeEffect ? "the effect" : "the editor");
        resetFakeHost();
        useHost(fakeHostCallback);
        state().pressesOnFibers = true;
        state().buttons = os::kButtonLeft;  // held on, as far as the live state goes
        ASSERT_EQ(open(), 1);
        idle();
        pressFader({PointerEvent{PointerEvent::Kind::Motion, {kFaderX, kValueOneY + 72}, os::kButtonLeft, 0}});
        idle();
        idle();
        ASSERT_EQ(countOf(audioMasterEndEdit), 0u);
        if (closeEffect)
            effect.reset();
        else
            close();
        EXPECT_EQ(countOf(audioMasterBeginEdit), 1u);
        EXPECT_EQ(countOf(audioMasterEndEdit), 1u);
        EXPECT_TRUE(state().windows.empty());
        EXPECT_TRUE(state().messageBoxes.empty());
        state().buttons = 0;
    }
    useHost(fakeHostCallback);
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(state().windows.size(), 1u);
}

// The host closes the editor from inside the drag, in the automation callback the
// drag makes: the drag runs on to its end, and its window goes with the next open.
TEST_F(DragOnItsOwnStack, EndsWhenTheHostClosesTheEditorFromInsideIt) {
    useHost(closingHost);
    state().pressesOnFibers = true;
    state().buttons = os::kButtonLeft;
    ASSERT_EQ(open(), 1);
    idle();
    closeOnAutomate = effect->get();
    pressFader({});
    EXPECT_EQ(closeOnAutomate, nullptr) << "the press's first automation closed the editor";
    EXPECT_EQ(countOf(audioMasterEndEdit), 1u);
    idle();
    ASSERT_EQ(open(), 1);
    EXPECT_EQ(state().windows.size(), 1u);
    close();
    EXPECT_TRUE(state().windows.empty());
    EXPECT_TRUE(state().messageBoxes.empty());
}

}  // namespace
