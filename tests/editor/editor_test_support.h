// Shared pieces of the editor tests: a control that records what the editor asks of
// it and can fail on demand, a small effect that records automation, layouts that
// place such controls, and the headless windows the editor opens into.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "controls/plugin_control.h"
#include "editor/control_factory.h"
#include "editor/control_layout.h"
#include "editor/editor_parameters.h"
#include "editor/effect_editor.h"
#include "platform/os/headless.h"
#include "platform/vst2/audio_effect.h"

namespace editor_test {

// The kind that test layouts give their probe controls: outside the 24 kinds, so no
// product row can ever shadow it.
constexpr int32_t kProbeKind = 100;

enum class Fault { None, Tick, Key, Draw, SetValue, GetTag };

// What the probes record and how they fail. One script at a time, set by the fixture.
struct ProbeScript {
    std::vector<std::string> events;  // "hoverOn 1", "highlightOff 0", "key 3 11", ...
    Fault fault = Fault::None;
    int faultyIndex = -1;      // the record whose probe fails; -1 for all
    bool standardError = true; // std::runtime_error("probe failed"), else a plain int
    bool wantsTick = true;
};

ProbeScript& probeScript();

class CProbeControl : public CPluginControl {
public:
    CProbeControl(const FactoryInput& in)
        : CPluginControl(in.rect, in.listener, in.record.tag,
                         {.styleFlags = in.record.styleFlags,
                          .keySteps = in.record.keySteps,
                          .wantsTick = probeScript().wantsTick,
                          .stepArgument = in.record.stepArgument}),
          index(in.index) {}

    void draw(CDrawContext*) override {
        failIf(Fault::Draw);
        setDirty(false);
    }
    void onKey(int virtualKey, KeyModifiers modifiers) override {
        record("key " + std::to_string(virtualKey));
        failIf(Fault::Key);
        CPluginControl::onKey(virtualKey, modifiers);
    }
    void highlightOn() override {
        record("highlightOn");
        CPluginControl::highlightOn();
    }
    void highlightOff() override {
        record("highlightOff");
        CPluginControl::highlightOff();
    }
    void hoverOn() override {
        record("hoverOn");
        CPluginControl::hoverOn();
    }
    void hoverOff() override {
        record("hoverOff");
        CPluginControl::hoverOff();
    }
    void tick() override {
        record("tick");
        failIf(Fault::Tick);
    }
    void setValue(float newValue) override {
        failIf(Fault::SetValue);
        CPluginControl::setValue(newValue);
    }
    long getTag() const override {
        failIf(Fault::GetTag);
        return CPluginControl::getTag();
    }

    // Lets a test play the control's side of a user edit.
    void userSets(float newValue, CDrawContext* context) {
        CPluginControl::setValue(newValue);
        listener->valueChanged(context, this);
    }

private:
    void record(const std::string& what) {
        probeScript().events.push_back(what + " " + std::to_string(index));
    }
    void failIf(Fault fault) const {
        const ProbeScript& s = probeScript();
        if (s.fault != fault || (s.faultyIndex != -1 && s.faultyIndex != index)) return;
        if (s.standardError) throw std::runtime_error("probe failed");
        throw 7;
    }

    int index;
};

// The product's rows and one for the probes.
const FactoryRow* probeRows();
int probeRowCount();

// A record of the probe kind over a rectangle.
ControlSpec probeRecord(int32_t tag, int32_t x, int32_t y, int32_t width, int32_t height);
// The plug-in's own layout with every record a probe at the same place and tag.
std::vector<ControlSpec> probeCopyOfPluginLayout();

EditorLayout layoutOf(const std::vector<ControlSpec>& records);

// Five parameters that it stores and reports to its editor; records user edits.
class TestEffect : public AudioEffectX, public CEditorParameters {
public:
    TestEffect() : AudioEffectX(nullptr, 1, 5) {}

    void setParameter(int32_t index, float value) override {
        if (index >= 0 && index < 5) values[index] = value;
        if (editor) editor->setParameter(index, value);
    }
    float getParameter(int32_t index) override {
        return index >= 0 && index < 5 ? values[index] : 0.0f;
    }
    void setParameterAutomated(int32_t index, float value) override {
        automated.push_back({index, value});
        if (failAutomation) throw std::runtime_error("automation failed");
        setParameter(index, value);
    }

    int32_t parameterCount() override { return 5; }
    float parameterValue(int32_t index) override { return getParameter(index); }
    float parameterDefault(int32_t index) override {
        const float defaults[5] = {0.2f, 0.35f, 0.0f, 0.25f, 0.36f};
        return index >= 0 && index < 5 ? defaults[index] : 0.0f;
    }
    void editParameter(int32_t index, float value) override { setParameterAutomated(index, value); }

    struct Edit {
        int32_t index;
        float value;
    };
    float values[5] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};
    std::vector<Edit> automated;
    bool failAutomation = false;
};

// The host's windows around the editor: a titled top-level window, a decoration
// window a little larger than the editor, and the window the host hands to open.
struct HostWindows {
    os::WindowHandle topLevel;
    os::WindowHandle decoration;
    os::WindowHandle parent;
};

// Resets the headless system and makes the host's windows.
HostWindows resetHeadless();

}  // namespace editor_test
