// How LV2 hosts know warpfx: the URIs of the plug-in and its UI, the files of the
// bundle, and the ports. Hosts store sessions by these URIs and symbols, so once
// released they never change.
#pragma once

#include <cstdint>

#include "core/parameter_table.h"

namespace lv2id {

constexpr char kPluginUri[] = "urn:warpfx:effect";
constexpr char kUiUri[] = "urn:warpfx:effect:ui";

constexpr char kDspBinary[] = "warpfx_dsp.so";
constexpr char kUiBinary[] = "warpfx_ui.so";
constexpr char kPluginDescription[] = "warpfx.ttl";

// Stereo audio in and out, then one control input per parameter, in parameter order.
enum Port : uint32_t {
    kInputLeft = 0,
    kInputRight = 1,
    kOutputLeft = 2,
    kOutputRight = 3,
    kFirstControl = 4,
};
constexpr uint32_t kPortCount = kFirstControl + kNumParams;

constexpr bool isControlPort(uint32_t port) { return port >= kFirstControl && port < kPortCount; }
constexpr int32_t parameterOfPort(uint32_t port) { return int32_t(port - kFirstControl); }
constexpr uint32_t portOfParameter(int32_t index) { return kFirstControl + uint32_t(index); }

}  // namespace lv2id
