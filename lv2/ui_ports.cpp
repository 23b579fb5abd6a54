/*
 * Carries parameter values between the host's ports and the editor. A port event goes through
 * setParameter, which stores the value and moves the control; a user's edit takes the same step
 * and is then written to the port. The gesture callback records which parameters are being
 * dragged, and that decides whether an edit is framed by its own touch grab and release.
 */
#include "lv2/ui_ports.h"

#include "lv2/plugin_identity.h"

namespace {

bool isParameter(int32_t index) { return index >= 0 && index < kNumParams; }

}  // namespace

CUiPorts::CUiPorts(LV2UI_Write_Function write, LV2UI_Controller controller,
                   const LV2UI_Touch* touch)
    : AudioEffectX(gesture, 1, kNumParams), write(write), controller(controller), touch(touch)
{
    // Until the host reports the ports, the controls show the defaults.
    for (int32_t i = 0; i < kNumParams; ++i) values[i] = ParameterTable[i].defaultValue;
}

void CUiPorts::portEvent(uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    // Format 0 is LV2's plain float for a control port; the size check guards the read below.
    if (!lv2id::isControlPort(port) || format != 0 || bufferSize != sizeof(float) ||
        buffer == nullptr) {
        return;
    }
    setParameter(lv2id::parameterOfPort(port), *static_cast<const float*>(buffer));
}

float CUiPorts::getParameter(int32_t index) { return isParameter(index) ? values[index] : 0.0f; }

// Writes nothing to the port, so a value the host reports is not echoed back to it.
void CUiPorts::setParameter(int32_t index, float value)
{
    if (!isParameter(index)) return;
    values[index] = value;
    if (editor != nullptr) editor->setParameter(index, value);
}

int32_t CUiPorts::parameterCount() { return kNumParams; }

float CUiPorts::parameterDefault(int32_t index)
{
    return isParameter(index) ? ParameterTable[index].defaultValue : 0.0f;
}

void CUiPorts::editParameter(int32_t index, float value)
{
    if (!isParameter(index)) return;
    setParameter(index, value);
    // In a drag the begin has already grabbed the port, and a release here would end the touch
    // early.
    if (inGesture[index]) {
        writePort(index, value);
        return;
    }
    touchPort(index, true);
    writePort(index, value);
    touchPort(index, false);
}

void CUiPorts::writePort(int32_t index, float value)
{
    if (write != nullptr) write(controller, lv2id::portOfParameter(index), sizeof value, 0, &value);
}

void CUiPorts::touchPort(int32_t index, bool grabbed)
{
    if (touch != nullptr && touch->touch != nullptr && isParameter(index)) {
        touch->touch(touch->handle, lv2id::portOfParameter(index), grabbed);
    }
}

intptr_t VST_CALL CUiPorts::gesture(AEffect* record, int32_t opcode, int32_t index, intptr_t,
                                    void*, float)
{
    // A static callback has no this, so the object is reached through the record.
    auto* self = static_cast<CUiPorts*>(static_cast<AudioEffect*>(record->object));
    if ((opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit) && isParameter(index)) {
        const bool begins = opcode == audioMasterBeginEdit;
        self->inGesture[index] = begins;
        self->touchPort(index, begins);
    }
    return 0;
}
