// The five parameters: their names, defaults and how they are displayed.
#pragma once

#include <cstdint>

constexpr int kNumParams = 5;
constexpr int kNumPrograms = 64;

struct ParameterSpec {
    int32_t displayKind;  // 0: the value as a number; 1: in decibels; other: nothing
    char name[32];        // also answered as the label
    float defaultValue;
    bool automatable;
};

extern const ParameterSpec ParameterTable[kNumParams];
