// The member of a curve editor: each one holds one coordinate of one curve point.
#pragma once

#include "controls/group_member.h"

// What a curve member asks of its group: move the point coordinate that the member's
// tag stands for to the value, without telling anybody.
class CCurvePointOwner {
public:
    virtual void setPointCoordinate(long tag, float value) = 0;

protected:
    ~CCurvePointOwner() = default;
};

class CCurveMember : public CGroupMember {
public:
    using CGroupMember::CGroupMember;

    // A value from the host moves the curve point at once; the listener hears nothing.
    void setValue(float newValue) override;

protected:
    ~CCurveMember() override = default;
};
