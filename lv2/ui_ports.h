// What the LV2 UI shows the editor: the effect as the editor knows it, reached only
// through the plug-in's ports, so the DSP may run in another process. User edits are
// written to the control ports through the host's write function, framed by the
// host's touch grab and release where it offers them (an edit that is no drag, a
// reset or a key step, is framed on its own); the port events the host sends
// move the controls.
#pragma once

#include <cstdint>

#include <lv2/ui/ui.h>

#include "core/parameter_table.h"
#include "editor/editor_parameters.h"
#include "platform/vst2/audio_effect.h"

class CUiPorts : public AudioEffectX, public CEditorParameters {
public:
    // touch may be null: the host then hears no gestures.
    CUiPorts(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2UI_Touch* touch);

    // A value the host reports for a port; anything but a control port's float is ignored.
    void portEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);

    float getParameter(int32_t index) override;
    void setParameter(int32_t index, float value) override;

    int32_t parameterCount() override;
    float parameterValue(int32_t index) override { return getParameter(index); }
    float parameterDefault(int32_t index) override;
    void editParameter(int32_t index, float value) override;

private:
    // The toolkit tells of gestures through the host interface; they arrive here.
    static intptr_t VST_CALL gesture(AEffect* record, int32_t opcode, int32_t index, intptr_t value,
                                     void* ptr, float opt);
    void touchPort(int32_t index, bool grabbed);
    void writePort(int32_t index, float value);

    LV2UI_Write_Function write;
    LV2UI_Controller controller;
    const LV2UI_Touch* touch;
    float values[kNumParams];
    // Between the toolkit's begin and end of a gesture (a drag).
    bool inGesture[kNumParams] = {};
};
