// The plug-in's own layout: a fader and a value display for each parameter.
#pragma once

#include "editor/control_spec.h"

constexpr int kControlCount = 10;

extern const ControlSpec ControlLayoutTable[kControlCount];
