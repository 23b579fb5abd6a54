/*
 * Redraws a percentage bar in place on standard error, and stays silent when the total is not
 * positive.
 */
#include "host/progress_bar.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#define fileno _fileno
#else
#include <unistd.h>
#endif

namespace {
constexpr int kBarWidth = 40;
}

ProgressBar::ProgressBar(int64_t total) : total_(total), enabled_(total > 0 && isatty(fileno(stderr))) {}

ProgressBar::~ProgressBar() {
    // The drawn line is 47 columns wide, 40 cells and 7 for brackets, space and percentage, so 48
    // spaces cover it.
    if (enabled_ && lastPercent_ >= 0) std::fprintf(stderr, "\r%*s\r", kBarWidth + 8, "");
}

void ProgressBar::update(int64_t done) {
    if (!enabled_) return;
    const int percent = static_cast<int>(done * 100 / total_);
    // Frequent calls stay cheap, and the starting -1 still lets 0% be drawn.
    if (percent == lastPercent_) return;
    lastPercent_ = percent;
    const int filled = percent * kBarWidth / 100;
    char bar[kBarWidth + 1];
    for (int i = 0; i < kBarWidth; ++i) bar[i] = i < filled ? '#' : '.';
    bar[kBarWidth] = '\0';
    std::fprintf(stderr, "\r[%s] %3d%%", bar, percent);
    std::fflush(stderr);
}
