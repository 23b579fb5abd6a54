// The AVX build of the scan for silent input; only for processors that have AVX.
// Internal to engine/.
#pragma once

#include <cstdint>

// How many leading whole groups of thirty-two samples are +0 in both channels.
int32_t warpSilentLeadAvx(const float* inL, const float* inR, int32_t count);
