// The library's only export. Its C++ name is not main, which g++ reserves; the
// symbol the host looks up is named main by the module-definition file on Windows
// and by the assembler name below elsewhere.
#include "plugin/effect.h"

#if defined(_WIN32)
extern "C" AEffect* VST_CALL warpfxMain(audioMasterCallback host);
#else
extern "C" AEffect* VST_CALL warpfxMain(audioMasterCallback host) __asm__("main");
#endif

extern "C" AEffect* VST_CALL warpfxMain(audioMasterCallback host)
{
    return createEffectInstance(host, createEffectEditor);
}
