// What the editor asks of the parameters it shows, whoever keeps them: the VST 2
// effect itself, or an LV2 UI that reaches the effect only through its ports.
#pragma once

#include <cstdint>

class CEditorParameters {
public:
    // Parameters are numbered from 0; a control's tag beyond them is the editor's own.
    virtual int32_t parameterCount() = 0;
    virtual float parameterValue(int32_t index) = 0;
    // What the reset gesture restores.
    virtual float parameterDefault(int32_t index) = 0;
    // A user edit: the value is stored, the editor follows it, and the host hears of it.
    virtual void editParameter(int32_t index, float value) = 0;

protected:
    ~CEditorParameters() = default;
};
