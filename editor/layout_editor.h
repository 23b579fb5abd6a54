// An editor built from a layout: a fixed window painted from bitmap resources, one
// control per layout record, kept in step with the parameters it edits. The plug-in's
// editor and the control gallery's are this editor with a table of their own.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "editor/control_factory.h"
#include "editor/editor_parameters.h"
#include "editor/pending_values.h"
#include "platform/gui/gui_editor.h"
#include "platform/gui/view.h"
#include "platform/os/current_thread.h"

class CBitmap;
class CPluginControl;

// The records an editor builds its controls from, the factory rows that build them,
// and how many bitmap numbers its records may use.
struct EditorLayout {
    const ControlSpec* records;
    int count;
    const FactoryRow* rows;
    int rowCount;
    // Numbers 1 to bitmapCount - 1; number 1 is the background and fixes the size.
    int bitmapCount = kEditorBitmapCount;
};

// The first bitmap resource: bitmap number n of a record is resource 100 + n.
constexpr int kBitmapResourceBase = 100;
// How often controls that want it get their tick, and arrow keys are polled.
constexpr int32_t kTickIntervalMs = 100;

class CLayoutEditor : public AEffGUIEditor, public CControlListener {
public:
    // Loads the layout's bitmaps; see bitmapsLoaded. The effect is what the toolkit
    // tells of edit gestures; the controls show and edit the parameters.
    CLayoutEditor(AudioEffect* effect, CEditorParameters& parameters, const EditorLayout& layout);
    ~CLayoutEditor() override;

    // False when a bitmap resource could not be loaded: such an editor must not open.
    bool bitmapsLoaded() const;

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    // Every key the host passes on counts as handled; an arrow it passes on counts as
    // pressed at the next polling in idle, as one the window saw would.
    int32_t onKeyDown(VstKeyCode& keyCode) override;
    // From the effect, on whichever thread stored the parameter. On the editor's own
    // thread the controls take the value at once; from any other thread, or while
    // another thread idles the editor, it waits for the next idle.
    void setParameter(int32_t index, float value) override;

    void valueChanged(CDrawContext* context, CControl* control) override;

    // The control built from record index while open; null when closed or when the
    // record yields no control.
    CPluginControl* control(int index) const;
    CBitmap* bitmap(int number) const {
        return number > 0 && number < int(bitmaps.size()) ? bitmaps[size_t(number)] : nullptr;
    }
    bool isEditorOpen() const { return isOpen; }
    int hoveredControl() const { return currentHover; }

private:
    void bindControl(CPluginControl* control, int index);
    int32_t recordTag(int index) const { return layout.records[index].tag; }
    bool isFocused() const;
    void trackHover(bool focused);
    void setHighlight(int index, bool on);
    void tickControls();
    void pollArrowKeys();
    // Gives the controls the values posted since the last time; the editor's thread only.
    void showPendingValues();

    CEditorParameters& parameters;
    EditorLayout layout;
    int recordCount;

    PendingValues pending;
    // The thread that opened the editor or last ran its idle: the one that drives its
    // controls and windows. Some hosts idle from a thread of their own.
    std::atomic<os::ThreadId> editorThread{0};

    // One entry per record, for the editor's life.
    std::vector<CPluginControl*> controls;
    // One entry per bitmap number; entry 0 stays empty.
    std::vector<CBitmap*> bitmaps;
    int32_t previousHover = -1;
    int32_t currentHover = -1;
    int32_t lastTickTime = 0;
    // True from the end of open to the start of close, so setParameter calls that
    // arrive while open is still building do nothing.
    bool isOpen = false;
};
