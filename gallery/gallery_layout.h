// The control gallery's layout: records of the same kind as the plug-in's own, built
// by the same factory, one cell of the panel per control kind.
#pragma once

#include "editor/control_spec.h"

// Bitmap number n of a gallery record is resource 100 + n; 1 is the panel.
enum GalleryBitmap : int32_t {
    kGalleryPanelBitmap = 1,
    kGalleryKnobStrip,
    kGalleryStepsStrip,
    kGalleryRangeStrip,
    kGalleryToggleBitmap,
    kGalleryButtonFrames,
    kGalleryBarUnlit,
    kGalleryBarLit,
    kGalleryColumnUnlit,
    kGalleryColumnLit,
    kGalleryLampStrip,
    kGalleryLevelStrip,
    kGalleryUprightTrack,
    kGalleryUprightHandle,
    kGalleryAcrossTrack,
    kGalleryAcrossHandle,
    kGalleryPadSurface,
    kGalleryPadHandle,
    kGalleryPolarSurface,
    kGallerySectorGlow,
    kGallerySectorHandles,
    kGalleryKeyboard,
    kGalleryKeyMarkers,
    kGallerySliderTrack,
    kGallerySliderHandle,
    kGalleryCurveSheet,
    kGalleryCurveHandle,
    kGalleryBitmapEnd  // one past the last number
};

extern const ControlSpec GalleryLayoutTable[];
extern const int kGalleryRecordCount;
