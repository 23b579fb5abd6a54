// The gallery module's only export, named main for the host as the plug-in's is.
#include "gallery/gallery_effect.h"

#if defined(_WIN32)
extern "C" AEffect* VST_CALL galleryMain(audioMasterCallback host);
#else
extern "C" AEffect* VST_CALL galleryMain(audioMasterCallback host) __asm__("main");
#endif

extern "C" AEffect* VST_CALL galleryMain(audioMasterCallback host)
{
    return createGalleryInstance(host);
}
