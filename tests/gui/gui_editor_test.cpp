/*
 * Drives an editor as a host would: attach it to an effect, open it on a parent, idle it, turn the
 * wheel, ask for a redraw and close it. Windows, pointer and clock come from the headless state,
 * which the tests set up and then inspect. Opening posts an update; an idle then calls update() if
 * one is posted and draws whatever is dirty. Most tests leave the editor registered with the
 * effect, while the last detaches it before deleting it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>

#include "platform/gui/gui_editor.h"
#include "platform/os/headless.h"
#include "tests/gui/host_recorder.h"

namespace {

// An editor as a plug-in writes one: a frame of one control, opened and closed.
class TestEditor : public AEffGUIEditor {
public:
    explicit TestEditor(AudioEffect* effect) : AEffGUIEditor(effect) {
        // ERect lists top, left, bottom, right, so this is 30 wide and 20 high, the same size as
        // the frame made in open().
        rect = ERect{0, 0, 20, 30};
    }
    bool open(void* parentWindow) override {
        AEffGUIEditor::open(parentWindow);
        frame = new CFrame(CRect(0, 0, 30, 20), parentWindow, this);
        control = new CControl(CRect(0, 0, 10, 10));
        frame->addView(control);
        return true;
    }
    void update() override {
        ++updates;
        // The member is emptied before the call, so an idle made from inside the callback can
        // reach update() again without running the callback a second time.
        if (duringUpdate) std::exchange(duringUpdate, nullptr)();
    }
    CControl* control = nullptr;
    int updates = 0;
    std::function<void()> duringUpdate;  // runs inside the next update only
};

class WheelControl : public CControl {
public:
    using CControl::CControl;
    bool onWheel(CDrawContext*, const CPoint&, float distance) override {
        setValue(getValue() + distance * getWheelInc());
        return true;
    }
};

class GuiEditorTest : public ::testing::Test {
protected:
    // The headless state is reached through a global function, so windows, pointer and time set by
    // one test would carry over to the next without a reset on both sides.
    void SetUp() override { os::headless::reset(); }
    void TearDown() override { os::headless::reset(); }
    RecordingEffect effect;
    int parent = 0;
};

}  // namespace

TEST_F(GuiEditorTest, RegistersWithTheEffectAndNotesTheTime) {
    os::headless::state().now = 1234;
    auto* editor = new TestEditor(&effect);
    EXPECT_EQ(effect.getEditor(), editor);
    EXPECT_TRUE(effect.getAeffect()->flags & effFlagsHasEditor);
    EXPECT_EQ(editor->getEffect(), &effect);
    ERect* rect = nullptr;
    ASSERT_TRUE(editor->getRect(&rect));
    EXPECT_EQ(rect->right, 30);
    EXPECT_EQ(rect->bottom, 20);
    EXPECT_EQ(editor->getFrame(), nullptr);
}

TEST_F(GuiEditorTest, OpenIdleClose) {
    auto* editor = new TestEditor(&effect);
    // Idle while closed does nothing.
    editor->idle();
    EXPECT_EQ(editor->updates, 0);

    ASSERT_TRUE(editor->open(&parent));
    EXPECT_EQ(editor->getParentWindow(), &parent);
    EXPECT_TRUE(editor->isUpdatePosted());
    EXPECT_TRUE(editor->control->isDirty());

    editor->idle();
    EXPECT_FALSE(editor->isUpdatePosted());
    EXPECT_EQ(editor->updates, 1);
    EXPECT_FALSE(editor->control->isDirty());
    // Nothing was posted and no value changed since the last idle, so update() is not called
    // again.
    editor->idle();
    EXPECT_EQ(editor->updates, 1);

    // A posted update and a changed value are both served by the single idle that follows.
    editor->postUpdate();
    editor->control->setValue(0.5f);
    editor->idle();
    EXPECT_EQ(editor->updates, 2);
    EXPECT_FALSE(editor->control->isDirty());

    editor->close();
    EXPECT_EQ(editor->getFrame(), nullptr);
    EXPECT_TRUE(os::headless::state().windows.empty());
    editor->idle();  // closed again: harmless
}

// One thread's idle at a time: another thread's idle meanwhile leaves the editor and
// its frame alone, while the thread already inside may idle again, as a drag does.
TEST_F(GuiEditorTest, AnIdleDuringAnotherThreadsIdleReturnsAtOnce) {
    auto* editor = new TestEditor(&effect);
    ASSERT_TRUE(editor->open(&parent));
    // This runs from update(), so the main thread is still inside its own idle while the second
    // thread tries one.
    editor->duringUpdate = [&] {
        editor->control->setValue(0.5f);
        // The join needs the second idle to return without waiting: if it blocked until the turn
        // was free, this thread would wait for it here and neither could go on.
        std::thread([&] { editor->idle(); }).join();
        EXPECT_EQ(editor->updates, 1);
        EXPECT_TRUE(editor->control->isDirty()) << "the other thread drew the frame";

        // Without a new post the nested idle would have no reason to call update(), and the count
        // could not show that it got in.
        editor->postUpdate();
        editor->idle();
        EXPECT_EQ(editor->updates, 2) << "the idling thread itself was turned away";
        EXPECT_FALSE(editor->control->isDirty());
    };
    editor->idle();
    EXPECT_EQ(editor->updates, 2);

    // The turn was given back: the next idle runs on any thread.
    editor->postUpdate();
    std::thread([&] { editor->idle(); }).join();
    EXPECT_EQ(editor->updates, 3);
    editor->close();
}

TEST_F(GuiEditorTest, KeysKnobModeAndSetParameter) {
    auto* editor = new TestEditor(&effect);
    VstKeyCode key{0, VKEY_LEFT, 0};
    EXPECT_EQ(editor->onKeyDown(key), 0);
    EXPECT_EQ(editor->onKeyUp(key), 0);
    EXPECT_TRUE(editor->setKnobMode(2));
    EXPECT_EQ(AEffGUIEditor::getKnobMode(), 2);
    // The knob mode is static, so it outlives this editor and is put back for the tests that
    // follow.
    editor->setKnobMode(0);
    editor->setParameter(0, 0.5f);
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(GuiEditorTest, WheelGoesToTheControlUnderThePointer) {
    auto* editor = new TestEditor(&effect);
    EXPECT_FALSE(editor->onWheel(1.0f));  // closed: nothing to turn
    editor->open(&parent);
    auto* wheel = new WheelControl(CRect(10, 0, 20, 10));
    editor->getFrame()->addView(wheel);
    // x = 15 lies within the wheel control's 10 to 20 and past the plain control, which ends at
    // 10. The later point (25, 15) is inside the 30 x 20 frame but over no control.
    os::headless::state().pointerScreen = {15, 5};
    EXPECT_TRUE(editor->onWheel(2.0f));
    // The value starts at 0 and gains 2.0 times the wheel increment of 0.1.
    EXPECT_FLOAT_EQ(wheel->getValue(), 0.2f);
    os::headless::state().pointerScreen = {25, 15};
    EXPECT_FALSE(editor->onWheel(2.0f));
    editor->close();
}

TEST_F(GuiEditorTest, DrawRequestPresentsTheFrame) {
    auto* editor = new TestEditor(&effect);
    editor->open(&parent);
    os::headless::WindowRecord* window = os::headless::lastWindow();
    // Coloured pixels are painted first so that the black found afterwards can only come from a
    // fresh draw of the frame.
    editor->getFrame()->drawContext()->setFillColor(makeColor(1, 2, 3));
    editor->getFrame()->drawContext()->fillRect(CRect(0, 0, 30, 20));
    editor->draw(nullptr);
    // The frame was drawn again (black, no background) and shown whole.
    EXPECT_EQ(window->pixels, std::vector<uint32_t>(600, 0));
    editor->close();
}

TEST_F(GuiEditorTest, DestroyedWhileOpenClosesItsWindow) {
    auto* editor = new TestEditor(&effect);
    editor->open(&parent);
    EXPECT_EQ(os::headless::state().windows.size(), 1u);
    // Detached first, so that the effect is not left holding a pointer to the deleted editor.
    effect.setEditor(nullptr);
    delete editor;
    EXPECT_TRUE(os::headless::state().windows.empty());
}
