#include "engine/hann_window.h"

#include <cmath>

namespace {

// All windows back to back: the one for length n starts after those for 2, 4, .. n - 2,
// which hold (n / 2 - 1) * (n / 2) values together.
constexpr int windowOffset(int n) { return (n / 2 - 1) * (n / 2); }

struct HannWindowTable {
    double values[windowOffset(kMaxGrainLength + 2)];

    HannWindowTable()
    {
        for (int n = 2; n <= kMaxGrainLength; n += 2) {
            double* window = values + windowOffset(n);
            const double length = static_cast<float>(n);
            for (int i = 0; i < n; ++i)
                window[i] = 0.5 - 0.5 * std::cos(6.283185307179586 * i / length);
        }
    }
};

const HannWindowTable table;

}  // namespace

const double* hannWindow(int n) { return table.values + windowOffset(n); }
