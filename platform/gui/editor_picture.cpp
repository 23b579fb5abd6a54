/*
 * Opens an editor on a fake window, lets it draw once and saves the frame's pixels as a PNG,
 * turning each failure into a message and status 1.
 */
#include "platform/gui/editor_picture.h"

#include <cstdio>

#include "platform/gui/frame.h"
#include "platform/gui/gui_editor.h"
#include "platform/gui/png_writer.h"
#include "platform/os/headless.h"

int writeEditorPicture(AEffGUIEditor* editor, const char* path) {
    if (editor == nullptr) {
        std::fprintf(stderr, "the editor could not be created: its bitmaps are missing\n");
        return 1;
    }
    ERect* rect = nullptr;
    editor->getRect(&rect);
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    if (!editor->open(os::headless::addFakeWindow(nullptr, {width, height}, true))) {
        std::fprintf(stderr, "the editor did not open\n");
        return 1;
    }
    editor->idle();
    // Written before close, which gives up the frame and with it the pixels being read here.
    const bool written = writePng(path, editor->getFrame()->pixels().data(), width, height);
    editor->close();
    if (!written) {
        std::fprintf(stderr, "cannot write %s\n", path);
        return 1;
    }
    return 0;
}
