// The audio entry points and the sample rate, handed to the core.
#include "plugin/effect.h"

void CEffect::setSampleRate(float newSampleRate)
{
    AudioEffectX::setSampleRate(newSampleRate);
    core.sampleRateChanged();
}

void CEffect::process(float** inputs, float** outputs, int32_t sampleFrames)
{
    core.process(inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames);
}

void CEffect::processReplacing(float** inputs, float** outputs, int32_t sampleFrames)
{
    core.processReplacing(inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames);
}
