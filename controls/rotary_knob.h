// A knob drawn as one frame of a film strip, whose value follows the pointer's
// direction around its centre between a start and an end bearing.
#pragma once

#include "controls/plugin_control.h"

struct RotaryKnobSettings {
    int frameCount = 0;
    int frameHeight = 0;
    CBitmap* frameStrip = nullptr;
    CBitmap* altFrameStrip = nullptr;
    // Bearings in degrees, clockwise from the top.
    int startAngle = 0;
    int endAngle = 0;
    CPoint bitmapOffset = CPoint();
    float keySteps = 0.0f;
    uint32_t stepArgument = 0;
};

class CRotaryKnob : public CPluginControl {
public:
    // Bearings are degrees clockwise from straight up; the knob turns clockwise from
    // startAngle (value 0) to endAngle (value 1).
    CRotaryKnob(const CRect& size, CControlListener* listener, long tag,
                const RotaryKnobSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    // Up and down take one step, right and left two.
    void onKey(int virtualKey, KeyModifiers modifiers) override;

    // The value a pointer at this frame point stands for.
    float valueAt(const CPoint& where) const;

    int getFrameCount() const { return frameCount; }
    int getFrameHeight() const { return frameHeight; }
    // As normalised by the constructor: start <= end, the start possibly negative.
    int getStartAngle() const { return startAngle; }
    int getEndAngle() const { return endAngle; }
    // The strip frame that the current value shows.
    int shownFrame() const;

protected:
    ~CRotaryKnob() override = default;

private:
    int frameCount;
    int frameHeight;
    int startAngle;
    int endAngle;
};
