// n-position switches: the control's area is cut into n equal columns (horizontal) or
// rows counted from the bottom (vertical); the position under the pointer sets one of
// n equal steps from 0 to 1, and the picture is that position's frame of a strip.
#pragma once

#include "controls/plugin_control.h"

struct StepSwitchSettings {
    int frameHeight = 0;
    int positionCount = 0;
    CBitmap* frameStrip = nullptr;
    CBitmap* altFrameStrip = nullptr;
    CPoint bitmapOffset = CPoint();
};

class CHorizontalStepSwitch : public CPluginControl {
public:
    CHorizontalStepSwitch(const CRect& size, CControlListener* listener, long tag,
                          const StepSwitchSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    // Left and right move one position.
    void onKey(int virtualKey, KeyModifiers modifiers) override;

    int getFrameHeight() const { return frameHeight; }
    int getPositionCount() const { return positionCount; }
    // The strip frame that the current value shows.
    int shownFrame() const;

protected:
    ~CHorizontalStepSwitch() override = default;

    // Follows the pointer while the buttons stay as pressed, so a change of modifier
    // keys ends the drag. The n positions share span pixels; distance gives the
    // pointer's distance in pixels from the edge where position 0 starts.
    template <typename Distance>
    void dragPositions(CDrawContext* context, CPoint& where, int span, Distance distance);

    int frameHeight;
    int positionCount;
};

class CVerticalStepSwitch : public CHorizontalStepSwitch {
public:
    using CHorizontalStepSwitch::CHorizontalStepSwitch;

    void mouse(CDrawContext* context, CPoint& where) override;
    // Up and down move one position.
    void onKey(int virtualKey, KeyModifiers modifiers) override;

protected:
    ~CVerticalStepSwitch() override = default;
};
