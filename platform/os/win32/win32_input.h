// The state of the mouse buttons and modifier keys at this moment.
#pragma once

namespace os::win32 {

// The ButtonBits word from the asynchronous key state (the primary button as left).
int liveButtons();

}  // namespace os::win32
