// Group controls on the headless frame: members linked as the factory links them, and
// a look at which pixels of a control show a colour.
#pragma once

#include "control_harness.h"
#include "controls/curve_member.h"
#include "controls/group_member.h"

namespace controls_test {

class GroupTest : public ControlTest {
protected:
    // Links a member in as the factory does for the next member record, gives it the
    // value and default the editor would, and clears the group's dirty state.
    template <typename Member = CGroupMember>
    CControl* addMember(CGroupControl* group, long tag, float value, float defaultValue = 0.0f) {
        auto* member = add(new Member(group->size, &listener, tag, group));
        member->setDefaultValue(defaultValue);
        member->setValue(value);
        group->setDirty(false);
        return member;
    }

    // The number of pixels of the frame inside rect that show pixel.
    int countPixels(const CRect& rect, uint32_t pixel) const {
        int count = 0;
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x) {
                count += framePixel(x, y) == pixel;
            }
        }
        return count;
    }

    // The smallest rectangle of the frame inside area whose pixels show pixel; empty if
    // none does.
    CRect boundsOf(const CRect& area, uint32_t pixel) const {
        CRect bounds;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (framePixel(x, y) == pixel) {
                    bounds = bounds.united(CRect(x, y, x + 1, y + 1));
                }
            }
        }
        return bounds;
    }
};

}  // namespace controls_test
