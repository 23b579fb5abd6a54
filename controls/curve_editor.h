// A curve of up to n points drawn as handles joined by lines over a background. Point
// i's x and y are the parameters of the consecutive tags t + 2i and t + 2i + 1 from
// the curve's own tag t, each carried by a curve member. The user drags points, adds
// one by clicking on empty space and removes one by dragging it onto an edge.
#pragma once

#include <cstdint>
#include <vector>

#include "controls/curve_member.h"
#include "controls/group_control.h"

struct CurveEditorSettings {
    // The bitmaps and transparency the base keeps.
    ControlSettings look;
    int pointCount = 0;
    int groupNumber = 0;
};

class CCurveEditor : public CGroupControl, public CCurvePointOwner {
public:
    // The handle moves over the background; without either bitmap the control's size
    // and a handle of one pixel stand in. groupNumber is the layout's, for the editor.
    CCurveEditor(const CRect& size, CControlListener* listener, long tag,
                 const CurveEditorSettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;

    // Stores one coordinate from its parameter and moves the point, telling nobody;
    // tags outside the curve's do nothing.
    void setPointCoordinate(long tag, float value) override;

    int getPointCount() const { return pointCount; }
    int getGroupNumber() const { return groupNumber; }
    float getCoordinate(int index) const { return coordinates[size_t(index)]; }
    // The handle's top left corner in control pixels; (-1, -1) for an absent point.
    CPoint getPixelPosition(int point) const { return pixelPositions[size_t(point)]; }
    // The number of handle positions along each axis.
    int getXPositions() const { return xPositions; }
    int getYPositions() const { return yPositions; }

protected:
    ~CCurveEditor() override = default;

private:
    bool isPresent(int point) const { return pixelPositions[size_t(point)].x != -1; }
    bool isInterior(int point) const { return point > 0 && point < pointCount - 1; }
    // The handle corner that a point's coordinates give.
    CPoint pixelOf(float x, float y) const;
    // The first member carrying the parameter of the tag; null for none.
    CControl* memberWithTag(int64_t memberTag) const;
    // The tag of a point's x (axis 0) or y (axis 1) parameter.
    int64_t coordinateTag(int point, int axis) const { return int64_t(tag) + 2 * point + axis; }
    // Gives the member of the tag the value and tells the listener, if it differs.
    void tellMember(CDrawContext* context, int64_t memberTag, float value);
    // Moves the point to a pixel (limited to the positions, ends pinned) and tells the
    // members whose value changed; returns where the handle now is.
    CPoint movePoint(CDrawContext* context, int point, CPoint pixel);
    void removePoint(CDrawContext* context, int point);
    // Moves the present interior points down into the absent slots before them.
    void compact(CDrawContext* context);
    // The first present point whose handle holds the frame point, or -1.
    int pointAt(const CPoint& where) const;
    // Makes room for a point pressed at handle x q in the first free interior slot,
    // keeping the points in x order; the slot it gets, or -1 for none.
    int insertAt(CDrawContext* context, int q);
    // Drags the point from the press on, hiding the interior points it passes over.
    void dragPoint(CDrawContext* context, CPoint& where, int point, CPoint grab);

    int pointCount;
    int groupNumber;
    std::vector<float> coordinates;
    std::vector<CPoint> pixelPositions;
    int xPositions;
    int yPositions;
    int handleWidth;
    int handleHeight;
    int halfWidth;
    int halfHeight;
};
