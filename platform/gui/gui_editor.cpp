/*
 * Ties an effect's editor to its frame: idle runs a pending update, fetches window events and
 * draws what changed. Closing may happen while a view is still handling a press, so such frames
 * are set aside in closedFrames and deleted later.
 */
#include "platform/gui/gui_editor.h"

#include "platform/os/os.h"

int32_t AEffGUIEditor::knobMode = 0;

AEffGUIEditor::AEffGUIEditor(AudioEffect* effect) : AEffEditor(effect) {
    if (effect) effect->setEditor(this);
    lastTicks = os::tickCount();
}

AEffGUIEditor::~AEffGUIEditor() {
    // Hosts close the editor first; one that does not must not leak the window.
    delete frame;
    frame = nullptr;
    for (CFrame* closed : closedFrames) delete closed;
}

bool AEffGUIEditor::getRect(ERect** area) {
    if (area == nullptr) return false;
    *area = &rect;
    return true;
}

bool AEffGUIEditor::open(void* parentWindow) {
    // Hosts that open again without a close (to move the editor to another window)
    // get the new window in place of the first.
    if (frame != nullptr) close();
    deleteFinishedFrames();
    AEffEditor::open(parentWindow);
    // Makes the next idle call update before it draws anything.
    updateFlag = true;
    return true;
}

void AEffGUIEditor::close() {
    retireFrame();
    AEffEditor::close();
}

void AEffGUIEditor::retireFrame() {
    deleteFinishedFrames();
    // A frame handling a press has mouseDown still running; deleting it now would make that call
    // return into a destroyed object.
    if (frame != nullptr && frame->isHandlingPress())
        closedFrames.push_back(frame);
    else
        delete frame;
    frame = nullptr;
}

void AEffGUIEditor::deleteFinishedFrames() {
    std::erase_if(closedFrames, [](CFrame* closed) {
        if (closed->isHandlingPress()) return false;
        delete closed;
        return true;
    });
}

AEffGUIEditor::IdleTurn::IdleTurn(AEffGUIEditor& editor) : owner(editor.idlingThread) {
    const os::ThreadId me = os::currentThreadId();
    os::ThreadId holder = 0;
    // Zero means nobody is idling. When the exchange fails, holder receives the current owner, so
    // a nested idle on the same thread, as from a modal loop, is still granted, while another
    // thread is refused.
    outermost = owner.compare_exchange_strong(holder, me, std::memory_order_acquire);
    mine = outermost || holder == me;
}

AEffGUIEditor::IdleTurn::~IdleTurn() {
    // Only the outermost turn lets go; a nested one doing so would admit another thread while the
    // outer idle is still running.
    if (outermost) owner.store(0, std::memory_order_release);
}

void AEffGUIEditor::idle() {
    const IdleTurn turn(*this);
    if (!turn.granted()) return;
    if (updateFlag) {
        // Cleared before the call, so a request made during update is kept for the next idle.
        updateFlag = false;
        update();
    }
    if (frame == nullptr) return;
    // Some hosts deliver no window events to a plug-in; the frame fetches its own.
    frame->pumpEvents();
    frame->drawDirtyViews();
}

void AEffGUIEditor::update() {}

int32_t AEffGUIEditor::onKeyDown(VstKeyCode&) { return 0; }

int32_t AEffGUIEditor::onKeyUp(VstKeyCode&) { return 0; }

bool AEffGUIEditor::setKnobMode(int32_t mode) {
    knobMode = mode;
    return true;
}

bool AEffGUIEditor::onWheel(float distance) {
    if (frame == nullptr) return false;
    CPoint where;
    frame->getCurrentMouseLocation(where);
    return frame->wheel(where, distance, os::mouseButtons());
}

void AEffGUIEditor::draw(ERect* area) {
    if (frame == nullptr) return;
    // Everything is redrawn in the buffer, but only the requested area is shown; a null area means
    // the whole frame.
    frame->draw(frame->drawContext());
    const CRect whole(0, 0, frame->size.width(), frame->size.height());
    frame->present(area ? CRect(area->left, area->top, area->right, area->bottom) : whole);
}

void AEffGUIEditor::doIdleStuff() {
    if (frame) frame->idleStep();
}
