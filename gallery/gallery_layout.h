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
    // What the pieces above become while their control is highlighted, in their order.
    kGalleryKnobHighlight,
    kGalleryStepsHighlight,
    kGalleryRangeHighlight,
    kGalleryToggleHighlight,
    kGalleryButtonHighlight,
    kGalleryUprightTrackHighlight,
    kGalleryUprightHandleHighlight,
    kGalleryAcrossTrackHighlight,
    kGalleryAcrossHandleHighlight,
    kGalleryPadSurfaceHighlight,
    kGalleryPadHandleHighlight,
    kGalleryPolarSurfaceHighlight,
    kGallerySectorGlowHighlight,
    kGallerySectorHandlesHighlight,
    kGalleryKeyboardHighlight,
    kGalleryKeyMarkersHighlight,
    kGallerySliderTrackHighlight,
    kGallerySliderHandleHighlight,
    kGalleryCurveSheetHighlight,
    kGalleryCurveHandleHighlight,
    kGalleryBitmapEnd  // one past the last number
};

extern const ControlSpec GalleryLayoutTable[];
extern const int kGalleryRecordCount;
