// The one way into the editor from a plug-in: creating it for an effect.
#pragma once

class AEffEditor;
class AudioEffect;
class CEditorParameters;

// A new editor for the effect and its parameters, or null when it cannot be created
// (its bitmaps could not be loaded).
AEffEditor* createEffectEditorFor(AudioEffect* effect, CEditorParameters& parameters);
