// The real effect and editor driven through the record as hostile but legal hosts
// drive them: automation on a thread of its own while the user's thread opens and
// closes the editor, opens without a close, idles and closes in odd orders. Meant
// for the address and thread sanitizers; runs in every preset.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "controls/plugin_control.h"
#include "editor/create_effect_editor.h"
#include "editor/effect_editor.h"
#include "platform/os/headless.h"
#include "plugin/effect.h"
#include "tests/plugin/fake_host.h"

namespace {

using os::headless::state;

class HostileHostTest : public testing::Test {
protected:
    void SetUp() override {
        os::headless::reset();
        resetFakeHost();
        parent = os::headless::addFakeWindow(nullptr, {320, 255}, true);
        otherParent = os::headless::addFakeWindow(nullptr, {640, 480}, true);
        state().focus = parent;
        effect = std::make_unique<HostedEffect>(
            createEffectInstance(fakeHostCallback, createEffectEditor));
        ASSERT_NE(effect->get(), nullptr);
    }

    CEffectEditor* editor() const {
        auto* core = static_cast<AudioEffect*>(effect->get()->object);
        return static_cast<CEffectEditor*>(core->getEditor());
    }
    intptr_t open(void* window) { return effect->dispatch(effEditOpen, 0, 0, window); }
    void idle() { effect->dispatch(effEditIdle); }
    void close() { effect->dispatch(effEditClose); }

    os::WindowHandle parent = nullptr;
    os::WindowHandle otherParent = nullptr;
    std::unique_ptr<HostedEffect> effect;
};

// Automation playback calls setParameter from its own thread at any moment, here
// while the editor is opened, idled and closed over and over.
TEST_F(HostileHostTest, AutomationOnAnotherThreadWhileTheEditorOpensAndCloses) {
    std::atomic<bool> done{false};
    std::thread automation([&] {
        for (int i = 0; !done.load(); ++i) {
            effect->setParameter(i % kNumParams, float(i % 101) / 100.0f);
        }
    });
    for (int round = 0; round < 300; ++round) {
        ASSERT_EQ(open(parent), 1);
        for (int i = 0; i < round % 4; ++i) idle();
        close();
    }
    done = true;
    automation.join();
    EXPECT_TRUE(state().windows.empty());
    EXPECT_TRUE(state().messageBoxes.empty());
}

// What automation stores reaches the controls on the editor's own thread: a value
// from another thread waits for the next idle, one from the editor's thread is
// shown at once, as the user's own edits are.
TEST_F(HostileHostTest, ValuesFromAnotherThreadAreShownAtTheNextIdle) {
    ASSERT_EQ(open(parent), 1);
    idle();
    CPluginControl* pitchFader = editor()->control(2);
    CPluginControl* pitchDisplay = editor()->control(3);

    std::thread([&] { effect->setParameter(1, 0.8f); }).join();
    EXPECT_FLOAT_EQ(pitchFader->getValue(), 0.35f) << "no control is touched off its thread";
    EXPECT_FALSE(editor()->isUpdatePosted());
    idle();
    EXPECT_FLOAT_EQ(pitchFader->getValue(), 0.8f);
    EXPECT_FLOAT_EQ(pitchDisplay->getValue(), 0.8f);
    EXPECT_FALSE(pitchFader->isDirty() || pitchDisplay->isDirty()) << "drawn by that idle";

    // A later store on the editor's thread wins over an earlier one still waiting.
    std::thread([&] { effect->setParameter(1, 0.1f); }).join();
    effect->setParameter(1, 0.6f);
    EXPECT_FLOAT_EQ(pitchFader->getValue(), 0.6f);
    idle();
    EXPECT_FLOAT_EQ(pitchDisplay->getValue(), 0.6f);
    EXPECT_TRUE(fakeHost().callsOf(audioMasterAutomate).empty()) << "no echo to the host";
}

// Hosts that idle from a thread of their own: stores from the thread that opened
// the editor then wait for that idle like any other thread's.
TEST_F(HostileHostTest, AHostThatIdlesFromAThreadOfItsOwn) {
    ASSERT_EQ(open(parent), 1);
    std::atomic<bool> done{false};
    std::atomic<bool> idled{false};
    std::thread idler([&] {
        while (!done.load()) {
            idle();
            idled = true;
        }
    });
    while (!idled.load()) std::this_thread::yield();
    for (int i = 0; i < 20000; ++i) effect->setParameter(i % kNumParams, float(i % 100) / 100.0f);
    effect->setParameter(0, 0.65f);
    done = true;
    idler.join();
    std::thread([&] { idle(); }).join();
    EXPECT_FLOAT_EQ(editor()->control(1)->getValue(), 0.65f);
    close();
}

// A host that breaks the one-thread rule and idles from two threads at once, each of
// them also storing parameters, while automation keeps the controls redrawing: one
// idle runs at a time, the other returns.
TEST_F(HostileHostTest, TwoThreadsIdlingAtOnce) {
    ASSERT_EQ(open(parent), 1);
    std::atomic<bool> done{false};
    std::thread automation([&] {
        for (int i = 0; !done.load(); ++i) {
            effect->setParameter(i % kNumParams, float(i % 101) / 100.0f);
        }
    });
    const auto idleOften = [&] {
        for (int i = 0; i < 20000; ++i) {
            idle();
            effect->setParameter(1, float(i % 100) / 100.0f);
        }
    };
    std::thread first(idleOften);
    std::thread second(idleOften);
    first.join();
    second.join();
    done = true;
    automation.join();

    effect->setParameter(0, 0.65f);
    idle();
    EXPECT_FLOAT_EQ(editor()->control(1)->getValue(), 0.65f);
    EXPECT_EQ(state().windows[0]->pixels, editor()->getFrame()->pixels()) << "the window shows the frame";
    close();
    EXPECT_TRUE(state().messageBoxes.empty());
}

// Open shows the live values; a value from another thread still waiting from before
// must not overwrite a later one.
TEST_F(HostileHostTest, OpenShowsTheLatestValueStoredWhileClosed) {
    std::thread([&] { effect->setParameter(4, 0.9f); }).join();
    effect->setParameter(4, 0.2f);
    ASSERT_EQ(open(parent), 1);
    idle();
    EXPECT_FLOAT_EQ(editor()->control(8)->getValue(), 0.2f);
    EXPECT_FLOAT_EQ(editor()->control(9)->getValue(), 0.2f);
}

// A second open without a close replaces the first: the first window goes, the
// new one lives in the new parent.
TEST_F(HostileHostTest, ASecondOpenReplacesTheFirstWindow) {
    for (void* window : {parent, otherParent, parent, otherParent}) ASSERT_EQ(open(window), 1);
    ASSERT_EQ(state().windows.size(), 1u);
    EXPECT_EQ(state().windows[0]->parent, otherParent);
    EXPECT_EQ(editor()->getFrame()->viewCount(), 10);
    idle();
    EXPECT_TRUE(editor()->isEditorOpen());
    close();
    EXPECT_TRUE(state().windows.empty());
}

// A drag keeps the host alive through its idle callback; a host may close the
// editor from there. The dragged control finishes its drag, the host hears the end
// of the edit, and the old window goes by the next open at the latest.
AEffect* closeOnIdle = nullptr;

intptr_t VST_CALL closingHost(AEffect* effect, int32_t opcode, int32_t index, intptr_t value,
                              void* ptr, float opt) {
    if (opcode == audioMasterIdle && effect == closeOnIdle) {
        closeOnIdle = nullptr;
        effect->dispatcher(effect, effEditClose, 0, 0, nullptr, 0.0f);
    }
    return fakeHostCallback(effect, opcode, index, value, ptr, opt);
}

TEST_F(HostileHostTest, TheHostClosesTheEditorDuringADrag) {
    effect = std::make_unique<HostedEffect>(createEffectInstance(closingHost, createEffectEditor));
    ASSERT_EQ(open(parent), 1);
    idle();
    int sleeps = 0;
    state().onSleep = [&] {
        ++sleeps;
        if (sleeps == 20) closeOnIdle = effect->get();
        if (sleeps == 60) state().pointerScreen = {119, 66 + 72};  // half way down
        if (sleeps == 100) state().buttons = 0;
    };
    state().buttons = os::kButtonLeft;
    os::headless::press(state().windows[0], {119, 66}, os::kButtonLeft);
    state().onSleep = nullptr;

    EXPECT_FALSE(editor()->isEditorOpen());
    EXPECT_FLOAT_EQ(effect->getParameter(0), 0.5f) << "the drag went on to its end";
    EXPECT_EQ(fakeHost().callsOf(audioMasterBeginEdit).size(), 1u);
    EXPECT_EQ(fakeHost().callsOf(audioMasterEndEdit).size(), 1u);
    ASSERT_EQ(open(parent), 1);
    EXPECT_EQ(state().windows.size(), 1u);
    close();
    EXPECT_TRUE(state().windows.empty());
    EXPECT_TRUE(state().messageBoxes.empty());
}

// Requests in orders a careful host would not send: nothing fails, nothing is
// reported, and no window outlives the effect.
struct OrderCase {
    const char* name;
    std::vector<int32_t> requests;  // effEditOpen opens on the parent window
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class HostileOrderTest : public HostileHostTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(HostileOrderTest, NothingFailsAndNoWindowOutlivesTheEffect) {
    for (int32_t request : GetParam().requests) {
        effect->dispatch(request, 0, 0, request == effEditOpen ? parent : nullptr);
    }
    effect.reset();
    EXPECT_TRUE(state().windows.empty());
    EXPECT_TRUE(state().messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, HostileOrderTest,
    testing::Values(OrderCase{"IdleWithoutOpen", {effEditIdle, effEditIdle}},
                    OrderCase{"CloseWithoutOpen", {effEditClose}},
                    OrderCase{"CloseTwice", {effEditOpen, effEditIdle, effEditClose, effEditClose}},
                    OrderCase{"IdleAfterClose", {effEditOpen, effEditClose, effEditIdle}},
                    OrderCase{"DestroyedWhileOpen", {effEditOpen, effEditIdle}},
                    OrderCase{"OpenTwiceThenDestroyed", {effEditOpen, effEditOpen}}),
    [](const testing::TestParamInfo<OrderCase>& info) { return info.param.name; });

}  // namespace
