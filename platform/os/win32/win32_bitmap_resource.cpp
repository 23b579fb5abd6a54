// Bitmaps are BITMAP resources of the module that holds this code (the plug-in DLL,
// not the host's program).
#include <windows.h>

#include "platform/os/os.h"
#include "platform/os/win32/bitmap_file_image.h"

namespace os {

std::vector<uint8_t> loadBitmapResource(int resourceId) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&loadBitmapResource), &module)) {
        return {};
    }
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data == nullptr) return {};
    return win32::bitmapFileFromPackedBitmap(static_cast<const uint8_t*>(data), SizeofResource(module, found));
}

}  // namespace os
