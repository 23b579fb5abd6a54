// A progress bar on standard error, drawn only when standard error is a terminal.
#pragma once

#include <cstdint>

class ProgressBar {
public:
    explicit ProgressBar(int64_t total);
    ~ProgressBar();
    void update(int64_t done);

private:
    int64_t total_;
    int lastPercent_ = -1;
    bool enabled_;
};
