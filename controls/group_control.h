// The base of the controls that show and edit several parameters at once. Each
// parameter lives in an invisible member control linked into the group's list.
#pragma once

#include "controls/plugin_control.h"

class CGroupControl;

// One element of a group's member list; the group's list head is one too. A member
// control derives from its control base and from this link, so the group reaches the
// member's control through the link.
class CGroupMemberLink {
public:
    virtual ~CGroupMemberLink() = default;

    // Links this member in at the front of the group's list and makes the group its
    // owner. The list thus holds its members in reverse order of linking.
    void linkInto(CGroupControl* group);
    // The member control behind a link of the list.
    CControl* memberControl() { return dynamic_cast<CControl*>(this); }

    CGroupMemberLink* next = nullptr;
    CGroupMemberLink* previous = nullptr;
    CGroupControl* owner = nullptr;
};

class CGroupControl : public CPluginControl {
public:
    using CPluginControl::CPluginControl;

    // Dirty when any member or the group itself holds a value it has not drawn or
    // carries the dirty flag; members first, in list order.
    bool isDirty() const override;
    // Sets the flag on the group and every member; true forces each old value away
    // from its value (so a value of -1.0 gets 0.0), false makes them agree.
    void setDirty(bool state = true) override;

    // The list head: its next link is the first member.
    CGroupMemberLink* memberListHead() { return &members; }
    CGroupMemberLink* firstMember() const { return members.next; }
    int memberCount() const;
    // The member at a position of the list (0 is the first), or null past its end.
    CControl* memberAt(int position) const;
    // A member's value differs from the one last drawn, or it carries the dirty flag;
    // a member answers clean for itself, so this asks its control base.
    static bool memberChanged(const CControl* member) { return member->CControl::isDirty(); }

protected:
    // The reset gesture of a group: every member whose value is not its default takes
    // the default, and the listener hears of each one.
    void resetMembersToDefault(CDrawContext* context);
    // Tells the listener that the member's value changed.
    void notifyMember(CDrawContext* context, CControl* member);

    CGroupMemberLink members;
};
