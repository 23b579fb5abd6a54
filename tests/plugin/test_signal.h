// Deterministic stereo test material: two triangle tones under a slow swell and a
// little noise from a fixed-seed generator, different on each channel, so that the
// grains, the pitch and the reverb all have something to work on. Only exact
// arithmetic is used (no library functions), so every build makes the same samples.
#pragma once

#include <cstdint>
#include <vector>

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(size_t frames = 0, float fill = 0.0f)
        : left(frames, fill), right(frames, fill)
    {
    }
    size_t frames() const { return left.size(); }
    bool operator==(const StereoBuffer&) const = default;
};

// A triangle from -1 to 1 over period samples.
inline double triangle(size_t i, size_t period)
{
    const double phase = static_cast<double>(i % period) / static_cast<double>(period);
    return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase;
}

inline StereoBuffer makeTestSignal(size_t frames)
{
    StereoBuffer signal(frames);
    uint32_t noise = 12345u;
    for (size_t i = 0; i < frames; ++i) {
        noise = noise * 1664525u + 1013904223u;
        const double n = static_cast<double>(noise >> 8) / 16777216.0 - 0.5;
        const double swell = 0.5 + 0.5 * triangle(i, 9000);
        signal.left[i] = static_cast<float>(swell * 0.5 * triangle(i, 200) + 0.05 * n);
        signal.right[i] = static_cast<float>(swell * 0.4 * triangle(i + 40, 137) - 0.05 * n);
    }
    return signal;
}
