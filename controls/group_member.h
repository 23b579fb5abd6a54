// The invisible control that holds one parameter of a group control. The editor binds
// it like any other control; the group draws its value and writes it from its own
// mouse handling, so the member itself never draws and takes no input.
#pragma once

#include "controls/group_control.h"

class CGroupMember : public CPluginControl, public CGroupMemberLink {
public:
    // Links the member in at the front of the group's list, so a group's list holds
    // its members in reverse order of construction.
    CGroupMember(const CRect& size, CControlListener* listener, long tag, CGroupControl* group);

    void draw(CDrawContext*) override {}
    void mouse(CDrawContext*, CPoint&) override {}
    // A redraw asked of the member is a redraw of the group that shows it.
    void update(CDrawContext* context) override;
    // The frame never draws a member; the group's dirty state covers its value.
    bool isDirty() const override { return false; }

    void onKey(int, KeyModifiers) override {}
    void highlightOn() override {}
    void highlightOff() override {}
    void hoverOn() override {}
    void hoverOff() override {}
    void tick() override {}

protected:
    // Members go with their group; they never unlink themselves.
    ~CGroupMember() override = default;
};
