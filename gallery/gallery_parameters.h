// The gallery plug-in's parameters: one per value that the gallery's controls edit
// or show. Display-only controls share the parameter of a control that edits it.
#pragma once

#include <cstdint>

enum GalleryParameter : int32_t {
    kGalleryFader,   // vertical fader, value display, upright bar meter
    kGallerySlide,   // horizontal fader, bipolar bar meter
    kGalleryStyle,   // menu display
    kGalleryKnob,    // rotary knob, bar meter
    kGallerySteps,   // horizontal step switch
    kGalleryRange,   // vertical step switch, frame display
    kGalleryToggle,  // toggle switch
    kGalleryButton,  // momentary button, decaying lamp
    kGalleryPadX,    // XY pad: horizontal, then vertical
    kGalleryPadY,
    kGalleryAngle,   // polar pad: angle, then distance
    kGalleryDistance,
    kGallerySectorAngle,  // sector pad: angle, distance, handle size, sector width
    kGallerySectorDistance,
    kGallerySectorSize,
    kGallerySectorWidth,
    kGalleryNote1,  // note keyboard: one note each
    kGalleryNote2,
    kGalleryNote3,
    kGalleryHandle1,  // multi-handle slider, left to right
    kGalleryHandle2,
    kGalleryHandle3,
    // Curve editor: x and y of its four points, consecutive from the curve's own tag.
    kGalleryCurveX0,
    kGalleryCurveY0,
    kGalleryCurveX1,
    kGalleryCurveY1,
    kGalleryCurveX2,
    kGalleryCurveY2,
    kGalleryCurveX3,
    kGalleryCurveY3,
    kGalleryParamCount
};

struct GalleryParameterSpec {
    const char* name;  // at most 8 characters, as hosts show parameter names
    float defaultValue;
};

extern const GalleryParameterSpec GalleryParameterTable[kGalleryParamCount];
