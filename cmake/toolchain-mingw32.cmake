# 32-bit Windows (PE32, i386), the product's first target.
set(WARPFX_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR i686)
include("${CMAKE_CURRENT_LIST_DIR}/toolchain-mingw-common.cmake")
