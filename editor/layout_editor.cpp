#include "editor/layout_editor.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "controls/plugin_control.h"
#include "editor/key_steps.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/frame.h"
#include "platform/os/error_report.h"
#include "platform/os/os.h"

namespace {

// A frame window whose parent is larger than this in either direction sits inside
// some host decoration, and is itself the window that takes the focus.
constexpr int kOuterWindowSlack = 60;

// The tick count as the 32-bit signed milliseconds the tick test compares.
int32_t tickNow() { return int32_t(os::tickCount()); }

// Signed, so that the moment the 32-bit count wraps from its top to 0 does not look
// like a long pause.
bool tickDue(int32_t now, int32_t last) {
    return now >= int32_t(uint32_t(last) + uint32_t(kTickIntervalMs));
}

// The window that hosts give the focus for our frame: the first one upward with a
// title bar, at the top, or markedly larger than the frame's own window.
os::WindowHandle outerWindow(os::WindowHandle frameWindow) {
    const os::Size frameSize = os::windowSize(frameWindow);
    os::WindowHandle window = frameWindow;
    for (;;) {
        os::WindowHandle parent = os::parentWindow(window);
        if (parent == nullptr || os::hasTitleBar(window)) return window;
        const os::Size parentSize = os::windowSize(parent);
        if (std::abs(parentSize.width - frameSize.width) > kOuterWindowSlack ||
            std::abs(parentSize.height - frameSize.height) > kOuterWindowSlack) {
            return window;
        }
        window = parent;
    }
}

// How far valueChanged got when it failed; its report shows the number and the word.
enum class EditStage : int {
    Start = 0,
    BeforeAutomated = 1,
    AfterSingleUpdate = 3,
};

const char* stageWord(EditStage stage) {
    switch (stage) {
    case EditStage::Start: return "start";
    case EditStage::BeforeAutomated: return "before automated";
    case EditStage::AfterSingleUpdate: return "after single update";
    }
    return "";
}

}  // namespace

CLayoutEditor::CLayoutEditor(AudioEffect* effect, CEditorParameters& parameters,
                             const EditorLayout& layout)
    : AEffGUIEditor(effect),
      parameters(parameters),
      layout(layout),
      recordCount(std::max(layout.count, 0)),
      pending(layout.records, recordCount),
      controls(size_t(recordCount), nullptr),
      bitmaps(size_t(std::max(layout.bitmapCount, 2)), nullptr) {
    for (size_t n = 1; n < bitmaps.size(); ++n) {
        bitmaps[n] = new CBitmap(kBitmapResourceBase + int(n));
    }
    rect.top = 0;
    rect.left = 0;
    rect.bottom = int16_t(bitmaps[1]->getHeight());
    rect.right = int16_t(bitmaps[1]->getWidth());
    lastTickTime = tickNow();
}

CLayoutEditor::~CLayoutEditor() {
    for (CBitmap*& bitmap : bitmaps) {
        if (bitmap) bitmap->release();
        bitmap = nullptr;
    }
}

bool CLayoutEditor::bitmapsLoaded() const {
    return std::all_of(bitmaps.begin() + 1, bitmaps.end(),
                       [](const CBitmap* bitmap) { return bitmap->isLoaded(); });
}

CPluginControl* CLayoutEditor::control(int index) const {
    return index >= 0 && index < recordCount ? controls[size_t(index)] : nullptr;
}

bool CLayoutEditor::open(void* parentWindow) {
    AEffGUIEditor::open(parentWindow);
    editorThread.store(os::currentThreadId(), std::memory_order_relaxed);
    // The controls start from the live values; whatever was posted before is older.
    pending.take();
    frame = new CFrame(CRect(rect.left, rect.top, rect.right, rect.bottom), parentWindow, this);
    // No display, or a parent that does not exist: the host must hear that nothing opened.
    if (!frame->isOpen()) {
        AEffGUIEditor::close();
        return false;
    }
    frame->setBackground(bitmaps[1]);

    // In table order, so that a group control exists before the members that follow it.
    const FactoryContext context{layout.records, controls.data(), bitmaps.data(), this,
                                 int(bitmaps.size())};
    for (int i = 0; i < recordCount; ++i) {
        controls[i] = buildControl(layout.rows, layout.rowCount, context, i);
        if (!controls[i]) continue;
        bindControl(controls[i], i);
        frame->addView(controls[i]);
    }
    isOpen = true;
    return true;
}

void CLayoutEditor::bindControl(CPluginControl* control, int index) {
    const ControlSpec& record = layout.records[index];
    control->setStepFunction(keyStepFromNumber(record.stepFunctionIndex));
    const bool isParameter = record.tag >= 0 && record.tag < parameters.parameterCount();
    control->setValue(record.tag >= 0 ? parameters.parameterValue(record.tag)
                                      : record.initialValue);
    control->setDefaultValue(isParameter ? parameters.parameterDefault(record.tag)
                                         : record.initialValue);
}

void CLayoutEditor::close() {
    isOpen = false;
    // The base destroys the frame, which releases every control it holds; inside a
    // drag it does so once the drag is over.
    AEffGUIEditor::close();
    std::fill(controls.begin(), controls.end(), nullptr);
}

bool CLayoutEditor::isFocused() const {
    os::WindowHandle focus = os::focusWindow();
    if (focus == nullptr) return false;
    if (focus == systemWindow) return true;
    os::WindowHandle frameWindow = frame ? frame->getSystemWindow() : nullptr;
    return frameWindow != nullptr &&
           (focus == outerWindow(frameWindow) || os::topLevelFocusCounts(frameWindow));
}

void CLayoutEditor::setHighlight(int index, bool on) {
    const int32_t tag = recordTag(index);
    for (int i = 0; i < recordCount; ++i) {
        if (!controls[i] || recordTag(i) != tag) continue;
        if (on)
            controls[i]->highlightOn();
        else
            controls[i]->highlightOff();
    }
}

void CLayoutEditor::trackHover(bool focused) {
    CPoint where;
    frame->getCurrentMouseLocation(where);
    previousHover = currentHover;
    currentHover = -1;
    // Edges inclusive, the lowest index first where rectangles overlap.
    for (int i = 0; i < recordCount; ++i) {
        if (!controls[i]) continue;
        const CRect& area = controls[i]->mouseableArea;
        if (where.x >= area.left && where.x <= area.right && where.y >= area.top &&
            where.y <= area.bottom) {
            currentHover = i;
            break;
        }
    }
    if ((currentHover == previousHover && focused) || (currentHover == -1 && previousHover == -1)) {
        return;
    }
    if (previousHover != -1) {
        if (controls[previousHover]) controls[previousHover]->hoverOff();
        setHighlight(previousHover, false);
    }
    if (currentHover != -1 && focused) {
        controls[currentHover]->hoverOn();
        setHighlight(currentHover, true);
    }
    if (!focused) currentHover = -1;
}

void CLayoutEditor::tickControls() {
    for (int i = 0; i < recordCount; ++i) {
        if (controls[i] && controls[i]->getWantsTick()) controls[i]->tick();
    }
}

void CLayoutEditor::pollArrowKeys() {
    // Read, and so reset, even with nothing hovered: a press long ago must not step
    // the next control the pointer reaches.
    const bool left = os::arrowKeyState(os::ArrowKey::Left);
    const bool right = os::arrowKeyState(os::ArrowKey::Right);
    const bool up = os::arrowKeyState(os::ArrowKey::Up);
    const bool down = os::arrowKeyState(os::ArrowKey::Down);
    if (currentHover == -1 || !controls[currentHover]) return;
    CPluginControl* hovered = controls[currentHover];
    const KeyModifiers none{};
    if (left) hovered->onKey(kKeyLeft, none);
    if (right) hovered->onKey(kKeyRight, none);
    if (up) hovered->onKey(kKeyUp, none);
    if (down) hovered->onKey(kKeyDown, none);
}

void CLayoutEditor::idle() {
    const IdleTurn turn(*this);
    if (!turn.granted() || !isOpen || !frame) return;
    editorThread.store(os::currentThreadId(), std::memory_order_relaxed);
    showPendingValues();
    const int32_t now = tickNow();
    const bool due = tickDue(now, lastTickTime);
    if (due) lastTickTime = now;
    const bool focused = isFocused();

    runReported(
        [&] {
            // A drag keeps its control hovered even when the pointer leaves it.
            if (!(frame->isMouseDragActive() && currentHover != -1)) trackHover(focused);
            if (due) tickControls();
            runReported([&] { AEffGUIEditor::idle(); },
                        reportAs("Oh No! Error in AEffGUIEditor::idle() function!"));
            if (!due || !focused) return;
            runReported([&] { pollArrowKeys(); },
                        [&](const std::exception* cause) {
                            if (cause != nullptr) {
                                reportAs("Oh No! Error in idle key() function!")(cause);
                            } else {
                                showError("Oh No! Error in idle key() function!\nControl: %d\n",
                                          int(currentHover));
                            }
                        });
        },
        reportAs("Oh No! Error in idle key() function XXX!"));
}

int32_t CLayoutEditor::onKeyDown(VstKeyCode& keyCode) {
    AEffGUIEditor::onKeyDown(keyCode);
    return 1;
}

void CLayoutEditor::setParameter(int32_t index, float value) {
    pending.post(index, value);
    if (editorThread.load(std::memory_order_relaxed) != os::currentThreadId()) return;
    // A host that idles from two threads may be inside the other one's idle: then the
    // value waits for the next idle like any other thread's.
    const IdleTurn turn(*this);
    if (turn.granted()) showPendingValues();
}

void CLayoutEditor::showPendingValues() {
    if (!isOpen || !frame) return;
    if (!pending.take()) return;
    int record = -1;
    runReported(
        [&] {
            for (record = 0; record < recordCount; ++record) {
                if (controls[size_t(record)] && pending.taken(record))
                    controls[size_t(record)]->setValue(pending.value(record));
            }
        },
        [&](const std::exception*) {
            showSetParameterFailure(SetParameterStage::InsideEditorControls, recordTag(record),
                                    pending.value(record));
        });
    postUpdate();
}

void CLayoutEditor::valueChanged(CDrawContext* context, CControl* control) {
    auto stage = EditStage::Start;
    long tag = 0;
    float value = 0.0f;
    runReported(
        [&] {
            tag = control->getTag();
            value = control->getValue();
            if (tag < 0) {
                setParameter(int32_t(tag), value);
            } else if (tag < parameters.parameterCount()) {
                stage = EditStage::BeforeAutomated;
                parameters.editParameter(int32_t(tag), value);
            }
            if (!context) return;
            // Linked controls are drawn together with the one the user moves.
            for (int i = 0; i < recordCount; ++i) {
                if (!controls[i] || recordTag(i) != tag) continue;
                stage = EditStage::AfterSingleUpdate;
                controls[i]->update(context);
            }
        },
        [&](const std::exception*) {
            // The report reads the value again; a control that failed while giving it
            // must not take the editor down with the report.
            runReported([&] { value = control->getValue(); }, [](const std::exception*) {});
            showError("CEffectEditor::valueChanged function!\nDEBUG INFO: %d:%d\nTag: %d\n"
                      "Value: %2.5f\n%s",
                      int(stage), isOpen ? 1 : 0, int(tag), double(value), stageWord(stage));
        });
}
