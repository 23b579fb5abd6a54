// Deterministic noise for the panel texture: the same picture on every machine and
// every run, so that the committed bitmaps can be checked against the generator.
#pragma once

#include <cstdint>
#include <vector>

namespace artwork {

// SplitMix64: small, fast and fully specified (the standard library's distributions
// are not, so they could differ between library versions).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t next();
    // Uniform in [-1, 1).
    float signedUnit();

private:
    uint64_t state_;
};

// A width x height field of values around 0 with horizontal streaks, as brushed
// metal or anodised aluminium shows them: long runs along x, fine grain across.
std::vector<float> brushedField(int width, int height, uint64_t seed);

}  // namespace artwork
