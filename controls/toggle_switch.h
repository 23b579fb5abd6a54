// A two-state switch drawn from one bitmap with both states stacked: a click flips
// it, the arrow keys set it.
#pragma once

#include "controls/plugin_control.h"

// Either bit reverses the polarity: the upper half then shows a value whose integer
// part is not 0, and left and down set 1.
constexpr uint32_t kToggleReversedA = 0x10;
constexpr uint32_t kToggleReversedB = 0x40;

struct ToggleSwitchSettings {
    CBitmap* background = nullptr;
    CBitmap* altBackground = nullptr;
    uint32_t styleFlags = 0;
};

class CToggleSwitch : public CPluginControl {
public:
    CToggleSwitch(const CRect& size, CControlListener* listener, long tag,
                  const ToggleSwitchSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void onKey(int virtualKey, KeyModifiers modifiers) override;

    bool isReversed() const { return styleFlags & (kToggleReversedA | kToggleReversedB); }
    // Whether the upper half of the bitmap is shown for the current value.
    bool showsUpperHalf() const;

protected:
    ~CToggleSwitch() override = default;
};
