#include "gallery/gallery_editor.h"

#include <algorithm>
#include <cstring>

#include "controls/plugin_control.h"
#include "editor/control_factory.h"
#include "editor/key_steps.h"
#include "platform/gui/bitmap.h"
#include "platform/gui/frame.h"
#include "platform/os/os.h"

namespace {

constexpr int kBitmapResourceBase = 100;
constexpr uint32_t kTickIntervalMs = 100;

bool isParameter(int32_t tag) { return tag >= 0 && tag < kGalleryParamCount; }

// Bit for bit, so a value that is not a number counts as shown once shown.
bool sameValue(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

CGalleryEditor::CGalleryEditor(AudioEffect* effect)
    : AEffGUIEditor(effect), controls(size_t(kGalleryRecordCount), nullptr) {
    for (int n = 1; n < kGalleryBitmapEnd; ++n) {
        bitmaps[n] = new CBitmap(kBitmapResourceBase + n);
    }
    rect.right = int16_t(bitmaps[kGalleryPanelBitmap]->getWidth());
    rect.bottom = int16_t(bitmaps[kGalleryPanelBitmap]->getHeight());
}

CGalleryEditor::~CGalleryEditor() {
    for (CBitmap* bitmap : bitmaps) {
        if (bitmap) bitmap->release();
    }
}

bool CGalleryEditor::bitmapsLoaded() const {
    return std::all_of(bitmaps + 1, bitmaps + kGalleryBitmapEnd,
                       [](const CBitmap* bitmap) { return bitmap->isLoaded(); });
}

CPluginControl* CGalleryEditor::control(int index) const {
    return frame && index >= 0 && index < kGalleryRecordCount ? controls[size_t(index)] : nullptr;
}

bool CGalleryEditor::open(void* parentWindow) {
    AEffGUIEditor::open(parentWindow);
    frame = new CFrame(CRect(rect.left, rect.top, rect.right, rect.bottom), parentWindow, this);
    // No display, or a parent that does not exist: the host must hear that nothing opened.
    if (!frame->isOpen()) {
        close();
        return false;
    }
    frame->setBackground(bitmaps[kGalleryPanelBitmap]);
    for (int p = 0; p < kGalleryParamCount; ++p) shownValues[p] = effect->getParameter(p);
    // In table order, so that groups exist before the members that follow them.
    const FactoryContext context{GalleryLayoutTable, controls.data(), bitmaps, this,
                                 kGalleryBitmapEnd};
    for (int i = 0; i < kGalleryRecordCount; ++i) {
        CPluginControl* built = buildControl(FactoryTable, kFactoryRowCount, context, i);
        controls[size_t(i)] = built;
        if (!built) continue;
        bindControl(built, i);
        frame->addView(built);
    }
    lastTickTime = os::tickCount();
    return true;
}

void CGalleryEditor::bindControl(CPluginControl* control, int index) {
    const ControlSpec& record = GalleryLayoutTable[index];
    if (record.stepFunctionIndex >= 0 && record.stepFunctionIndex < kKeyStepCount) {
        control->setStepFunction(KeyStepTable[record.stepFunctionIndex]);
    }
    if (isParameter(record.tag)) {
        control->setValue(shownValues[record.tag]);
        control->setDefaultValue(GalleryParameterTable[record.tag].defaultValue);
    } else {
        control->setValue(record.initialValue);
        control->setDefaultValue(record.initialValue);
    }
}

void CGalleryEditor::close() {
    // The base destroys the frame, which releases every control it holds.
    AEffGUIEditor::close();
    std::fill(controls.begin(), controls.end(), nullptr);
}

void CGalleryEditor::showValue(int32_t tag, float value, CControl* source) {
    for (int i = 0; i < kGalleryRecordCount; ++i) {
        CPluginControl* c = controls[size_t(i)];
        if (c && c != source && GalleryLayoutTable[i].tag == tag) c->setValue(value);
    }
}

void CGalleryEditor::followHost() {
    for (int32_t p = 0; p < kGalleryParamCount; ++p) {
        const float value = effect->getParameter(p);
        if (sameValue(value, shownValues[p])) continue;
        shownValues[p] = value;
        showValue(p, value, nullptr);
    }
}

void CGalleryEditor::tickControls() {
    for (CPluginControl* c : controls) {
        if (c && c->getWantsTick()) c->tick();
    }
}

void CGalleryEditor::idle() {
    if (!frame) return;
    followHost();
    const uint32_t now = os::tickCount();
    if (now - lastTickTime >= kTickIntervalMs) {
        lastTickTime = now;
        tickControls();
    }
    AEffGUIEditor::idle();
}

void CGalleryEditor::setParameter(int32_t, float) {}

void CGalleryEditor::valueChanged(CDrawContext* context, CControl* control) {
    const auto tag = int32_t(control->getTag());
    const float value = control->getValue();
    if (isParameter(tag)) {
        shownValues[tag] = value;
        effect->setParameterAutomated(tag, value);
    }
    showValue(tag, value, control);
    if (!context) return;
    // Linked controls are drawn together with the one the user moves.
    for (int i = 0; i < kGalleryRecordCount; ++i) {
        CPluginControl* c = controls[size_t(i)];
        if (c && GalleryLayoutTable[i].tag == tag) c->update(context);
    }
}

AEffEditor* createGalleryEditor(AudioEffect* effect) {
    auto* editor = new CGalleryEditor(effect);
    if (!editor->bitmapsLoaded()) {
        // The editor unregisters itself from the effect as it goes.
        delete editor;
        return nullptr;
    }
    return editor;
}
