// Reads a fuzzer's bytes as the choices of one run. Every read succeeds: once the
// bytes are used up it answers zeros, so a run simply winds down. The choices lean
// on the values that break code (edges of the integer range, NaN, infinities, the
// largest finite floats), since uniform random bits rarely hit them.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data(data), size(size) {}

    bool empty() const { return position >= size; }

    uint8_t byte() { return empty() ? 0 : data[position++]; }

    bool flag() { return (byte() & 1) != 0; }

    uint32_t word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= uint32_t(byte()) << (8 * i);
        return value;
    }

    // 0 .. count - 1; count must be positive.
    uint32_t below(uint32_t count) {
        const uint32_t raw = count <= 256 ? byte() : word();
        return raw % count;
    }

    // Mostly small numbers, often the edges of the range, sometimes any bits.
    int32_t anyInt() {
        static constexpr int32_t kEdges[] = {
            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min() + 1,
            -(1 << 24), -65536, -32768, -1000, -256, -129, -128, -2, -1, 0, 1, 255, 256, 1000,
            32767, 32768, 65535, 65536, 1 << 24, std::numeric_limits<int32_t>::max() - 1,
            std::numeric_limits<int32_t>::max()};
        const uint8_t choice = byte();
        if (choice < 144) return int32_t(byte()) - 32;
        if (choice < 208) return kEdges[below(std::size(kEdges))];
        return int32_t(word());
    }

    // Mostly values a host might send, often the ones no host should.
    float anyFloat() {
        static constexpr float kInf = std::numeric_limits<float>::infinity();
        static constexpr float kEdges[] = {
            std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
            kInf, -kInf, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
            3e38f, -3e38f, 1e20f, -1e20f, 2147483648.0f, -2147483904.0f, 1e6f, -1.0f, -0.5f,
            -0.0f, 0.0f, 0.5f, 1.0f, 1.0000001f, 0.99999994f, 1.5f, 2.0f, 100.0f,
            std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
            -std::numeric_limits<float>::denorm_min()};
        const uint8_t choice = byte();
        if (choice < 128) return float(word() >> 8) / float(1 << 24);
        if (choice < 224) return kEdges[below(std::size(kEdges))];
        return bitsToFloat(word());
    }

    std::vector<uint8_t> rest() {
        std::vector<uint8_t> bytes(data + position, data + size);
        position = size;
        return bytes;
    }

    static float bitsToFloat(uint32_t bits) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

// A tiny generator for long runs of samples from a few input bytes.
class SampleNoise {
public:
    explicit SampleNoise(uint32_t seed) : state(seed * 2654435761u + 1u) {}
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    // -1 .. 1.
    float unit() { return float(int32_t(next())) / 2147483648.0f; }

private:
    uint32_t state;
};

}  // namespace fuzz
