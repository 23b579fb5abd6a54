// The control gallery's editor: a panel with one control of every kind the library
// builds, each made from a record of the gallery's layout by the plug-in's factory
// and bound to a parameter of the gallery plug-in.
#pragma once

#include "editor/layout_editor.h"
#include "gallery/gallery_layout.h"

class CGalleryEffect;

extern const EditorLayout kGalleryLayout;

class CGalleryEditor : public CLayoutEditor {
public:
    // Loads the gallery's bitmaps; see bitmapsLoaded.
    explicit CGalleryEditor(CGalleryEffect* effect);
};

// A new gallery editor for the effect, or null when its bitmaps cannot be loaded.
AEffEditor* createGalleryEditor(CGalleryEffect* effect);
