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
    kGalleryParamCount
};

struct GalleryParameterSpec {
    const char* name;  // at most 8 characters, as hosts show parameter names
    float defaultValue;
};

extern const GalleryParameterSpec GalleryParameterTable[kGalleryParamCount];
