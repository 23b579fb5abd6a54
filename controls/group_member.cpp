#include "controls/group_member.h"

CGroupMember::CGroupMember(const CRect& size, CControlListener* listener, long tag,
                           CGroupControl* group)
    : CPluginControl(size, listener, tag, nullptr, nullptr, nullptr, nullptr, nullptr, CPoint(),
                     CPoint(), false, false, 0, 0.0f, false, 0) {
    linkInto(group);
    setDirty(false);
}

void CGroupMember::update(CDrawContext* context) {
    if (owner) {
        owner->update(context);
    }
}
