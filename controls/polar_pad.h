// A round pad on which the handle sits at an angle and a distance around a centre;
// the angle is the first member's value, the distance the second's.
#pragma once

#include "controls/group_control.h"

struct PolarPadSettings {
    // The bitmaps, handle transparency and style bits the base keeps.
    ControlSettings look;
    int centreOffsetX = 0;
    int centreOffsetY = 0;
    int innerRadius = 0;
    int outerRadius = 0;
    int handleWidth = 0;
    int handleHeight = 0;
};

class CPolarPad : public CGroupControl {
public:
    // The centre offsets move the pad's centre from the middle of the background; the
    // radii are the handle centre's distance at distance values 0 and 1. The handle is
    // drawn at the given size, whatever the bitmap's.
    CPolarPad(const CRect& size, CControlListener* listener, long tag,
              const PolarPadSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    CPoint getCentreOffset() const { return CPoint(centreOffsetX, centreOffsetY); }
    int getInnerRadius() const { return innerRadius; }
    int getOuterRadius() const { return outerRadius; }
    int getPadHandleWidth() const { return handleWidth; }
    int getPadHandleHeight() const { return handleHeight; }

protected:
    ~CPolarPad() override = default;

    // The control-local offset from the centre of a point at angle degrees (0 straight
    // down, growing clockwise on screen) and the length.
    static CPoint pointOffset(float degrees, int length);
    // The handle's drawing angle in degrees for an angle value.
    static float handleDegrees(float angleValue);
    // The handle centre's distance from the pad centre for a distance value.
    int radiusFor(float distanceValue) const;
    // The distance value of a pointer at distance pixels from the centre, 0..1.
    float distanceValue(double distance) const;
    // The size of the pad's drawing: the background's, or the control's without one.
    int padWidth() const;
    int padHeight() const;
    // The pad's centre in control-local pixels.
    CPoint localCentre() const;
    // Draws the handle image, or without one a blue dot ringed in white, into rect.
    void drawHandle(CDrawContext& surface, const CRect& rect, const CPoint& sourceOffset) const;
    static float memberValue(const CControl* member) {
        return member ? drawnValue(member->getValue()) : 0.0f;
    }

    int centreOffsetX;
    int centreOffsetY;
    int innerRadius;
    int outerRadius;
    int handleWidth;
    int handleHeight;
};
