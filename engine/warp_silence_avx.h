// The AVX builds of the passes over silent samples; only for processors that have AVX.
// Internal to engine/.
#pragma once

#include <cstdint>

// How many leading whole groups of thirty-two samples are +0 in both channels.
int32_t warpSilentLeadAvx(const float* inL, const float* inR, int32_t count);
// count samples of +0.
void warpPositiveZerosAvx(float* out, int32_t count);
