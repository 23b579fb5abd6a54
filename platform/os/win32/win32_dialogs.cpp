// The modal popup menu and the message box of the system.
#include <windows.h>

#include "platform/os/os.h"
#include "platform/os/win32/win32_module.h"

namespace os {

int popupMenu(const MenuItem* items, int count, Point screenAnchor) {
    if (items == nullptr || count <= 0) return 0;
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr) return 0;
    for (int i = 0; i < count; ++i) {
        const MenuItem& item = items[i];
        if (item.command == 0) {
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuA(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED), UINT_PTR(item.command),
                        item.text ? item.text : "");
        }
    }
    // The menu needs an owner on this thread: the focus window (the host's or ours),
    // else a hidden window made for the occasion.
    HWND owner = GetFocus();
    if (owner == nullptr) owner = GetActiveWindow();
    HWND temporary = nullptr;
    if (owner == nullptr) {
        temporary = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                    win32::thisModule(), nullptr);
        owner = temporary;
    }
    const int chosen = int(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_VCENTERALIGN |
                                                    TPM_LEFTBUTTON | TPM_RIGHTBUTTON,
                                          screenAnchor.x, screenAnchor.y, 0, owner, nullptr));
    DestroyMenu(menu);
    if (temporary) DestroyWindow(temporary);
    return chosen;
}

void messageBox(const char* caption, const char* text) {
    MessageBoxA(nullptr, text ? text : "", caption ? caption : "", MB_OK);
}

}  // namespace os
