// The module (DLL or program) that holds this code, and the window class of our
// frames in it.
#pragma once

#include <windows.h>

namespace os::win32 {

HINSTANCE thisModule();
// Registered once per module under a name of its own, so that two copies of the
// plug-in in one host do not share (and unregister) each other's class.
const char* frameClassName();

}  // namespace os::win32
