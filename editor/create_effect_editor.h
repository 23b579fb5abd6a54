// The one way into the editor from the plug-in: creating it for an effect.
#pragma once

class AEffEditor;
class AudioEffectX;

// A new editor for the effect, or null when it cannot be created (its bitmaps
// could not be loaded).
AEffEditor* createEffectEditor(AudioEffectX* effect);
