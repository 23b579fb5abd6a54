// A real frame on the headless system, with an effect behind it that records the
// host's edit gestures, a listener that records notifications and a way to script
// what the user does while a control runs its modal loop.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/plugin_control.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/frame.h"
#include "platform/gui/gui_editor.h"
#include "platform/os/headless.h"
#include "platform/vst2/audio_effect.h"

namespace controls_test {

struct EditGesture {
    bool begin;
    int32_t tag;
    bool operator==(const EditGesture&) const = default;
};

inline std::vector<EditGesture>& editGestures() {
    static std::vector<EditGesture> gestures;
    return gestures;
}

inline intptr_t VST_CALL recordingHost(AEffect*, int32_t opcode, int32_t index, intptr_t, void*,
                                       float) {
    if (opcode == audioMasterVersion) {
        return 2400;
    }
    if (opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit) {
        editGestures().push_back({opcode == audioMasterBeginEdit, index});
    }
    return 0;
}

struct Notification {
    CControl* control;
    float value;
    bool withContext;
};

class RecordingListener : public CControlListener {
public:
    void valueChanged(CDrawContext* context, CControl* control) override {
        calls.push_back({control, control->getValue(), context != nullptr});
        // As the editor does: a change made under the mouse is drawn at once.
        if (redraws && context) {
            control->update(context);
        }
    }
    std::vector<Notification> calls;
    bool redraws = false;
};

struct BitmapRelease {
    void operator()(CBitmap* bitmap) const { bitmap->release(); }
};
using BitmapRef = std::unique_ptr<CBitmap, BitmapRelease>;

inline BitmapRef solidBitmap(int width, int height, uint32_t pixel) {
    return BitmapRef(new CBitmap(width, height, std::vector<uint32_t>(size_t(width * height), pixel)));
}

// The user's state from one idle step of a modal loop on: the pointer on the screen
// and the buttons word.
struct UserStep {
    int x;
    int y;
    int buttons;
};

class ControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::headless::reset();
        editGestures().clear();
        effect = std::make_unique<AudioEffectX>(recordingHost, 1, 8);
        editor = new AEffGUIEditor(effect.get());
    }

    void TearDown() override {
        if (frame) {
            EXPECT_FALSE(frame->isMouseDragActive());
        }
        delete frame;
        frame = nullptr;
        os::headless::state().onSleep = nullptr;
    }

    // With a window the frame has a place on the screen and takes pointer shapes;
    // without one it draws off screen only.
    void openFrame(bool withWindow = false, os::Point screenOrigin = {}) {
        void* parent = withWindow ? os::headless::addFakeWindow(nullptr, {640, 480}, true) : nullptr;
        frame = new CFrame(CRect(0, 0, 320, 255), parent, editor);
        if (withWindow) {
            os::headless::lastWindow()->origin = screenOrigin;
        }
    }

    template <typename Control>
    Control* add(Control* control) {
        if (!frame) {
            openFrame();
        }
        frame->addView(control);
        return control;
    }

    CDrawContext* context() { return frame->drawContext(); }

    // The user presses at a frame point with the buttons, then takes each step of the
    // script in turn, and after the last one releases the buttons. A control reads the
    // pointer before each idle step and acts on it after the next one, so every step
    // is held for two idle steps; atEachStep runs when the control has acted on the
    // press and then on each step in full.
    void press(CControl* control, CPoint where, int buttons, std::vector<UserStep> steps = {},
               std::function<void()> atEachStep = {}) {
        const CPoint origin = frame->getScreenOrigin();
        setUser(origin.x + where.x, origin.y + where.y, buttons);
        // The system copies its hook for every call, so the count lives out here.
        auto sleeps = std::make_shared<size_t>(0);
        os::headless::state().onSleep = [=]() {
            const size_t n = (*sleeps)++;
            if (n % 2 == 1) {
                return;
            }
            if (atEachStep) {
                atEachStep();
            }
            if (n / 2 < steps.size()) {
                const UserStep& s = steps[n / 2];
                setUser(origin.x + s.x, origin.y + s.y, s.buttons);
            } else {
                os::headless::state().buttons = 0;
            }
        };
        control->mouse(context(), where);
        os::headless::state().onSleep = nullptr;
    }

    static void setUser(int x, int y, int buttons) {
        os::headless::state().pointerScreen = {x, y};
        os::headless::state().buttons = buttons;
    }

    uint32_t framePixel(int x, int y) const { return frame->pixels()[size_t(y) * 320 + x]; }

    // Fails unless the frame shows at rect what a surface of fill with text drawn by
    // the same toolkit calls shows.
    struct TextLook {
        int font;
        int fontSize;
        CColor colour;
        CTextAlign align;
        int leftInset;
    };
    void expectShows(const CRect& rect, uint32_t fill, const char* text, const TextLook& look) {
        COffscreenContext reference(nullptr, rect.width(), rect.height(), fromPixel(fill));
        if (text) {
            reference.setFont(look.font, look.fontSize, kNormalFace);
            reference.setFontColor(look.colour);
            reference.drawString(text, CRect(look.leftInset, 0, rect.width(), rect.height()),
                                 false, look.align);
        }
        int differing = 0;
        for (int y = 0; y < rect.height(); ++y) {
            for (int x = 0; x < rect.width(); ++x) {
                differing += framePixel(rect.left + x, rect.top + y) != reference.getPixel(x, y);
            }
        }
        EXPECT_EQ(differing, 0) << "text \"" << (text ? text : "") << "\"";
    }

    std::unique_ptr<AudioEffectX> effect;  // owns the editor
    AEffGUIEditor* editor = nullptr;
    CFrame* frame = nullptr;
    RecordingListener listener;
};

}  // namespace controls_test
