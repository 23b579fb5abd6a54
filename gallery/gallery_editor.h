// The control gallery's editor: a panel with one control of every kind the library
// builds, each made from a record of the gallery's layout by the plug-in's factory
// and bound to a parameter of the gallery plug-in.
#pragma once

#include <cstdint>
#include <vector>

#include "gallery/gallery_layout.h"
#include "gallery/gallery_parameters.h"
#include "platform/gui/gui_editor.h"
#include "platform/gui/view.h"

class CBitmap;
class CPluginControl;

class CGalleryEditor : public AEffGUIEditor, public CControlListener {
public:
    // Loads the gallery's bitmaps; see bitmapsLoaded.
    explicit CGalleryEditor(AudioEffect* effect);
    ~CGalleryEditor() override;

    bool bitmapsLoaded() const;

    bool open(void* parentWindow) override;
    void close() override;
    // Shows what the host changed since the last idle, runs the controls' 100 ms tick
    // and draws what is dirty.
    void idle() override;
    // Called on whichever thread stored the parameter: the editor reads the stored
    // values on its own thread in idle, so nothing here touches a control.
    void setParameter(int32_t index, float value) override;

    void valueChanged(CDrawContext* context, CControl* control) override;

    // The control built from record index while open; null when closed.
    CPluginControl* control(int index) const;

private:
    void bindControl(CPluginControl* control, int index);
    // Gives every control of the tag the value, except the one it came from.
    void showValue(int32_t tag, float value, CControl* source);
    void followHost();
    void tickControls();

    std::vector<CPluginControl*> controls;
    CBitmap* bitmaps[kGalleryBitmapEnd] = {};
    // The parameter values the controls show, to tell what the host changed.
    float shownValues[kGalleryParamCount] = {};
    uint32_t lastTickTime = 0;
};

// A new gallery editor for the effect, or null when its bitmaps cannot be loaded.
AEffEditor* createGalleryEditor(AudioEffect* effect);
