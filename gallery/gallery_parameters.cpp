#include "gallery/gallery_parameters.h"

// Defaults away from the ends, so the gallery's picture shows each control mid-way.
const GalleryParameterSpec GalleryParameterTable[kGalleryParamCount] = {
    {"Fader", 0.6f}, {"Slide", 0.7f}, {"Style", 0.0f}, {"Knob", 0.35f},
    {"Steps", 0.5f}, {"Range", 0.5f}, {"Toggle", 0.0f}, {"Button", 0.0f},
    {"Pad X", 0.3f}, {"Pad Y", 0.65f}, {"Angle", 0.375f}, {"Distance", 0.7f},
    {"SecAngle", 0.6f}, {"SecDist", 0.6f}, {"SecSize", 0.5f}, {"SecWidth", 0.15f},
    // Notes are (note + 1) / 128: C, E and G from note 48 on.
    {"Note 1", 49.0f / 128.0f}, {"Note 2", 53.0f / 128.0f}, {"Note 3", 56.0f / 128.0f},
    {"Handle 1", 0.2f}, {"Handle 2", 0.5f}, {"Handle 3", 0.8f},
    // The first x and the last x are pinned to the edges whatever they hold.
    {"Curve X0", 0.0f}, {"Curve Y0", 0.3f}, {"Curve X1", 0.35f}, {"Curve Y1", 0.8f},
    {"Curve X2", 0.65f}, {"Curve Y2", 0.45f}, {"Curve X3", 1.0f}, {"Curve Y3", 0.7f},
};
