// Hann windows for every grain length the warper uses, so that no cosine is taken while
// audio runs. Entry i of the window for length n is 0.5 - 0.5 cos(2 pi i / n), computed
// once in double precision exactly as a grain step would compute it.
#pragma once

constexpr int kMaxGrainLength = 512;

// n: an even grain length from 2 to kMaxGrainLength. Returns n values.
const double* hannWindow(int n);
