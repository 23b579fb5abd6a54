# 64-bit Windows (PE32+, x86-64), for the hosts that load only 64-bit plug-ins.
set(WARPFX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake")
