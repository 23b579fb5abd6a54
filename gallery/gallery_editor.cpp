/*
 * Ties the gallery's control and factory tables to the shared layout editor, and hands out an
 * editor only once its bitmaps have loaded.
 */
#include "gallery/gallery_editor.h"

#include "gallery/gallery_effect.h"

const EditorLayout kGalleryLayout = {GalleryLayoutTable, kGalleryRecordCount, FactoryTable,
                                     kFactoryRowCount, kGalleryBitmapEnd};

CGalleryEditor::CGalleryEditor(CGalleryEffect* effect)
    : CLayoutEditor(effect, *effect, kGalleryLayout) {}

AEffEditor* createGalleryEditor(CGalleryEffect* effect) {
    auto* editor = new CGalleryEditor(effect);
    // A failed load shows up here as a flag, not as an exception.
    if (!editor->bitmapsLoaded()) {
        // The editor unregisters itself from the effect as it goes.
        delete editor;
        return nullptr;
    }
    return editor;
}
