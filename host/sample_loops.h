// The loops render runs over every sample between the files and the plug-in: from
// the files' interleaved frames into one buffer per channel and back, and the
// measure of what the plug-in produced. Stereo, by far the usual case, takes four
// frames at a time.
#pragma once

#include <cstdint>

// One channel out of interleaved frames, and one channel into them.
void copyChannelOut(const float* interleaved, int channels, int channel, float* samples, int64_t frames);
void copyChannelIn(const float* samples, float* interleaved, int channels, int channel, int64_t frames);
void splitStereo(const float* interleaved, float* left, float* right, int64_t frames);
void mergeStereo(const float* left, const float* right, float* interleaved, int64_t frames);

// Raises peak to the largest magnitude among the finite samples and returns how many
// are NaN or infinite.
int64_t measureSamples(const float* samples, int64_t count, float& peak);
void zeroNonFinite(float* samples, int64_t count);
