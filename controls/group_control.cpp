/*
 * Keeps a group's members in a doubly linked list whose head is a field of the group and stands
 * for no control. The dirty state of the group covers itself and its members, so one changed
 * parameter is enough to make the whole group redraw.
 */
#include "controls/group_control.h"

namespace {

// The dirty flag and the value last drawn of one control, without its own rule.
void markControl(CControl* control, bool state) {
    // The qualified call is needed: for a group, a virtual one would come back through
    // CGroupControl::setDirty without end.
    control->CView::setDirty(state);
    const float value = control->getValue();
    control->setOldValue(state ? (value == -1.0f ? 0.0f : -1.0f) : value);
}

}  // namespace

// Linking A and then B gives head, B, A. The link must not be in a list already, as its old
// neighbours are not updated.
void CGroupMemberLink::linkInto(CGroupControl* group) {
    CGroupMemberLink* head = group->memberListHead();
    next = head->next;
    previous = head;
    if (next) {
        next->previous = this;
    }
    head->next = this;
    owner = group;
}

bool CGroupControl::isDirty() const {
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        // A member always answers clean for itself; its own flag and values count here.
        if (link->memberControl()->CControl::isDirty()) {
            return true;
        }
    }
    return CControl::isDirty();
}

void CGroupControl::setDirty(bool state) {
    markControl(this, state);
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        markControl(link->memberControl(), state);
    }
}

int CGroupControl::memberCount() const {
    int count = 0;
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        ++count;
    }
    return count;
}

// A position below 0 gives the first member, like 0.
CControl* CGroupControl::memberAt(int position) const {
    CGroupMemberLink* link = members.next;
    for (int i = 0; link && i < position; ++i) {
        link = link->next;
    }
    return link ? link->memberControl() : nullptr;
}

void CGroupControl::resetMembersToDefault(CDrawContext* context) {
    for (CGroupMemberLink* link = members.next; link; link = link->next) {
        CControl* member = link->memberControl();
        if (member->getValue() != member->getDefaultValue()) {
            // The value is set first, so the listener finds the default already in place.
            member->setValue(member->getDefaultValue());
            notifyMember(context, member);
        }
    }
}

void CGroupControl::notifyMember(CDrawContext* context, CControl* member) {
    if (listener) {
        listener->valueChanged(context, member);
    }
}
