/*
 * Links a new member into its group, marks it clean, and passes update calls on to that group.
 */
#include "controls/group_member.h"

CGroupMember::CGroupMember(const CRect& size, CControlListener* listener, long tag,
                           CGroupControl* group)
    : CPluginControl(size, listener, tag, {}) {
    linkInto(group);
    setDirty(false);
}

void CGroupMember::update(CDrawContext* context) {
    if (owner) {
        owner->update(context);
    }
}
