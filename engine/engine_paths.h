// Which of the engine's vector paths may run. By default the widest that the processor
// and the data allow; a caller can hold the engine to narrower ones (every path gives the
// same result bit for bit, so this only changes the cost, and lets tests run each path on
// any machine). Applies to every engine in the process from the next block on.
#pragma once

#include <cstdint>

struct WarpEnginePaths {
    // The widest group of neighbouring samples the reverb computes side by side: 1, 2, 4,
    // or 8, which also lets AVX-512 code run (without AVX-512, 4 is the widest).
    int32_t widestReverbGroup;
    // Whether AVX code, and AVX-512 code, may run where the processor has it (the
    // reverb's groups and the grain step; AVX-512 only in the reverb).
    bool avx;
    // Whether grains of two samples (Warp 0) may run in their own loop, which carries
    // their few buffer positions from grain to grain, or each takes the general step.
    bool twoSampleGrains;
};

// The widest paths: what the engine uses unless told otherwise.
WarpEnginePaths warpEngineAllPaths();
void warpEngineUsePaths(WarpEnginePaths paths);
WarpEnginePaths warpEnginePathsInUse();
// Whether this build and this processor have the AVX paths, and the AVX-512 ones.
bool warpEngineHasAvx();
bool warpEngineHasAvx512();
