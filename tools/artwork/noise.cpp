/*
 * Makes a repeatable brushed texture from a seed. One generator supplies each row's raw values,
 * then its tone, then the grain of each pixel, so adding or reordering a draw changes everything
 * after it.
 */
#include "tools/artwork/noise.h"

#include <cstddef>

namespace artwork {

uint64_t Random::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly; dividing by 2^23 gives 0 up to just under 2.
float Random::signedUnit() { return float(next() >> 40) / float(1u << 23) - 1.0f; }

std::vector<float> brushedField(int width, int height, uint64_t seed) {
    Random random(seed);
    std::vector<float> field(size_t(width) * size_t(height));
    std::vector<float> row(static_cast<size_t>(width));
    constexpr int kStreak = 9;  // half-length of the box filter along x
    for (int y = 0; y < height; ++y) {
        for (float& v : row) v = random.signedUnit();
        const float rowTone = random.signedUnit() * 0.35f;  // whole streaks lighter or darker
        for (int x = 0; x < width; ++x) {
            float sum = 0.0f;
            for (int k = -kStreak; k <= kStreak; ++k) {
                // Wraps around the row so the filter has no edges; adding width keeps the operand
                // from going negative, provided width is at least 9.
                const int sx = (x + k + width) % width;
                sum += row[size_t(sx)];
            }
            const float streak = sum / float(2 * kStreak + 1) * 2.2f;
            const float grain = random.signedUnit() * 0.35f;
            field[size_t(y) * size_t(width) + size_t(x)] = streak + rowTone + grain;
        }
    }
    return field;
}

}  // namespace artwork
