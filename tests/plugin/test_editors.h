// Editors for the effect under test: one that records what the effect tells it and
// can be told to fail, and factories for the cases the entry point must refuse.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/vst2/audio_effect.h"

struct TestEditorScript {
    bool throwOnSetParameter = false;
    std::vector<std::pair<int32_t, float>> received;
};

TestEditorScript& testEditorScript();
void resetTestEditorScript();

// A recording editor, as the real editor would be created for the effect.
AEffEditor* createRecordingEditor(AudioEffectX* effect);
// An editor that keeps nothing, for tests that must not see the editor allocate.
AEffEditor* createQuietEditor(AudioEffectX* effect);
// An editor that could not be created.
AEffEditor* createNoEditor(AudioEffectX* effect);
