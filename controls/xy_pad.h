// A pad on which one handle moves freely: its horizontal and its vertical position
// are one parameter each, held by the pad's first two members.
#pragma once

#include "controls/group_control.h"

// Bits of the style word that the pad reads.
constexpr uint32_t kXYPadHorizontalReversed = 0x10;  // value 1 at the left limit
constexpr uint32_t kXYPadVerticalReversed = 0x40;    // value 1 at the top limit

struct XYPadSettings {
    // The bitmaps, transparency and style bits the base keeps.
    ControlSettings look;
    int topLimit = 0;
    int bottomLimit = 0;
    int leftLimit = 0;
    int rightLimit = 0;
};

class CXYPad : public CGroupControl {
public:
    // The limits are control-local positions of the handle's top left corner at value 0
    // (top, left) and value 1 (bottom, right). The handle size is the handle bitmap's.
    CXYPad(const CRect& size, CControlListener* listener, long tag, const XYPadSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    int getHandleWidth() const { return handleWidth; }
    int getHandleHeight() const { return handleHeight; }
    int getTopLimit() const { return topLimit; }
    int getBottomLimit() const { return bottomLimit; }
    int getLeftLimit() const { return leftLimit; }
    int getRightLimit() const { return rightLimit; }

protected:
    ~CXYPad() override = default;

private:
    // The first member holds the vertical value, the second the horizontal one.
    CControl* verticalMember() const { return memberAt(0); }
    CControl* horizontalMember() const { return memberAt(1); }
    // The value under a pointer coordinate along one axis, clamped to 0..1 and
    // reversed when asked; an axis whose limits coincide has only value 0.
    static float valueAlong(int offset, int range, bool reversed);

    int handleWidth;
    int handleHeight;
    int topLimit;
    int bottomLimit;
    int leftLimit;
    int rightLimit;
};
