// The LV2 UI: the plug-in's editor, as the VST 2 build shows it, inside the host's
// parent window and driven by the host's idle calls. It reaches the effect only
// through the ports.
#include <cstdio>
#include <cstring>
#include <memory>

#include <lv2/ui/ui.h>

#include "editor/create_effect_editor.h"
#include "lv2/plugin_identity.h"
#include "lv2/ui_ports.h"
#include "platform/gui/gui_editor.h"

namespace {

// The handle the host holds from instantiate to cleanup. The editor pointer is borrowed and dies
// with ports.
struct CLv2Ui {
    std::unique_ptr<CUiPorts> ports;  // owns the editor
    AEffGUIEditor* editor = nullptr;
};

// The array ends at a null pointer, and a null array counts as empty.
const LV2_Feature* findFeature(const LV2_Feature* const* features, const char* uri)
{
    for (const LV2_Feature* const* feature = features; feature != nullptr && *feature != nullptr;
         ++feature) {
        if (std::strcmp((*feature)->URI, uri) == 0) return *feature;
    }
    return nullptr;
}

bool hasFeature(const LV2_Feature* const* features, const char* uri)
{
    return findFeature(features, uri) != nullptr;
}

// Null both for a feature that is missing and for one offered without data, so a feature that
// matters only by its presence is tested with hasFeature.
const void* featureData(const LV2_Feature* const* features, const char* uri)
{
    const LV2_Feature* feature = findFeature(features, uri);
    return feature != nullptr ? feature->data : nullptr;
}

// What the host must supply is checked before anything is built, so the early returns have nothing
// to undo; later failures free the half-made UI through its unique_ptr.
LV2UI_Handle instantiate(const LV2UI_Descriptor*, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller,
                         LV2UI_Widget* widget, const LV2_Feature* const* features)
{
    if (pluginUri == nullptr || std::strcmp(pluginUri, lv2id::kPluginUri) != 0) {
        std::fprintf(stderr, "warpfx UI: asked to show %s, which is not warpfx\n",
                     pluginUri != nullptr ? pluginUri : "no plug-in");
        return nullptr;
    }
    // This feature's data is the window handle itself, not a pointer to a struct.
    void* parent = const_cast<void*>(featureData(features, LV2_UI__parent));
    if (parent == nullptr) {
        std::fprintf(stderr, "warpfx UI: the host offers no parent window (%s); the editor "
                             "opens only inside one\n", LV2_UI__parent);
        return nullptr;
    }
    // The editor draws, tracks the pointer and steps keys in its idle: without the
    // host's idle calls it would stand still.
    if (!hasFeature(features, LV2_UI__idleInterface)) {
        std::fprintf(stderr, "warpfx UI: the host does not call the UI's idle (%s); the "
                             "editor runs only in those calls\n", LV2_UI__idleInterface);
        return nullptr;
    }
    if (write == nullptr || widget == nullptr) {
        std::fprintf(stderr, "warpfx UI: the host gives no write function or widget\n");
        return nullptr;
    }
    // Both are optional: CUiPorts accepts a null touch, and resize is tested before use.
    const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));
    const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));

    auto ui = std::make_unique<CLv2Ui>();
    // An exception must not cross the C interface into the host, so a throw joins the null editor
    // path below.
    try {
        ui->ports = std::make_unique<CUiPorts>(write, controller, touch);
        ui->editor = static_cast<AEffGUIEditor*>(createEffectEditorFor(ui->ports.get(), *ui->ports));
    } catch (...) {
        ui->editor = nullptr;
    }
    if (ui->editor == nullptr) {
        std::fprintf(stderr, "warpfx UI: the editor's bitmaps could not be loaded\n");
        return nullptr;
    }
    if (!ui->editor->open(parent) || ui->editor->getFrame() == nullptr) {
        std::fprintf(stderr, "warpfx UI: no window inside the host's parent window (no X "
                             "display, or the window is gone)\n");
        return nullptr;
    }
    *widget = ui->editor->getFrame()->getSystemWindow();
    // The host learns the editor's size as a width and height: left 10 and right 410 ask for 400.
    // The answer is ignored, so a refusal does not fail the UI.
    ERect* area = nullptr;
    if (resize != nullptr && resize->ui_resize != nullptr && ui->editor->getRect(&area)) {
        resize->ui_resize(resize->handle, area->right - area->left, area->bottom - area->top);
    }
    // Ownership passes to the host here and comes back in cleanup.
    return ui.release();
}

void cleanup(LV2UI_Handle handle)
{
    auto* ui = static_cast<CLv2Ui*>(handle);
    // Closed first, while the ports the editor works through still exist; the delete then takes
    // both.
    ui->editor->close();
    delete ui;
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t bufferSize, uint32_t format,
               const void* buffer)
{
    // Passed on unfiltered, since CUiPorts itself ignores what is not a control port's float.
    static_cast<CLv2Ui*>(handle)->ports->portEvent(port, bufferSize, format, buffer);
}

int idle(LV2UI_Handle handle)
{
    static_cast<CLv2Ui*>(handle)->editor->idle();
    // Zero keeps the idle calls coming; any other value would tell the host that the UI was
    // closed.
    return 0;
}

const LV2UI_Idle_Interface kIdleInterface = {idle};

const void* extensionData(const char* uri)
{
    // The other half of the idle agreement: the feature in instantiate promises the calls, and
    // this hands over the function to call.
    return uri != nullptr && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface
                                                                          : nullptr;
}

const LV2UI_Descriptor kDescriptor = {lv2id::kUiUri, instantiate, cleanup, portEvent,
                                      extensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index)
{
    // Hosts count up from 0 until they get null, so they find one UI.
    return index == 0 ? &kDescriptor : nullptr;
}
