#include "gallery/gallery_parameters.h"

// Defaults away from the ends, so the gallery's picture shows each control mid-way.
const GalleryParameterSpec GalleryParameterTable[kGalleryParamCount] = {
    {"Fader", 0.6f}, {"Slide", 0.7f}, {"Style", 0.0f}, {"Knob", 0.35f},
    {"Steps", 0.5f}, {"Range", 0.5f}, {"Toggle", 0.0f}, {"Button", 0.0f},
};
