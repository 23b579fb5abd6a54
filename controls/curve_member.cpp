#include "controls/curve_member.h"

void CCurveMember::setValue(float newValue) {
    CGroupMember::setValue(newValue);
    // Only a group that draws a curve has points to move.
    if (auto* curve = dynamic_cast<CCurvePointOwner*>(owner)) {
        curve->setPointCoordinate(tag, newValue);
    }
}
