// One horizontal track with a handle per member; each handle's position is one
// parameter. A handle cannot pass its neighbours in the list, so the handles keep
// their order.
#pragma once

#include "controls/group_control.h"

// Bits of the style word that the slider reads.
constexpr uint32_t kMultiSliderZeroAtStart = 0x08;  // drawn and hit: value 0 at the start
constexpr uint32_t kMultiSliderDragOneAtStart = 0x40;  // dragged: the start is value 1

struct MultiSliderSettings {
    int trackStart = 0;
    int trackEnd = 0;
    // The bitmaps, style bits and key steps the base keeps.
    ControlSettings look;
};

class CMultiSlider : public CGroupControl {
public:
    // trackStart and trackEnd are the x of a handle's left edge at the two ends of the
    // track, relative to drawOrigin. The handle size is the handle bitmap's (1 x 1
    // without one).
    CMultiSlider(const CRect& size, CControlListener* listener, long tag,
                 const MultiSliderSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    int getTrackStart() const { return trackStart; }
    int getTrackEnd() const { return trackEnd; }
    int getHandleWidth() const { return handleWidth; }
    int getHandleHeight() const { return handleHeight; }
    // The control's size when it was built; handles are hit over its height.
    CPoint getControlSize() const { return CPoint(controlWidth, controlHeight); }

protected:
    ~CMultiSlider() override = default;

private:
    // A member's handle position along the track, in pixels from the track start.
    int trackPosition(const CControl* member) const;
    // The member whose handle lies under the frame point, the last one in the list
    // where handles overlap; null for none.
    CGroupMemberLink* handleAt(const CPoint& where) const;

    int handleWidth;
    int handleHeight;
    int trackStart;
    int trackEnd;
    int controlWidth;
    int controlHeight;
    float trackLength;
};
