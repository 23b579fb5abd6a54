// A display that shows the name of the entry its value selects from a menu list and
// offers the entries in a popup menu when clicked.
#pragma once

#include <cstdint>

#include "controls/menu_list.h"
#include "controls/value_display.h"

// The entry number a value that is not a number selects: below every number a list
// gives its entries (0 for separators, upward for names).
constexpr int kNoMenuEntry = INT32_MIN;

struct MenuDisplaySettings {
    CBitmap* background = nullptr;
    CBitmap* altBackground = nullptr;
    CBitmap* extraBitmap = nullptr;
    const MenuList* menuList = nullptr;
    uint32_t styleFlags = 0;
};

class CMenuDisplay : public CValueDisplay {
public:
    // Value i selects entry number i + 1; one arrow-key step moves one entry.
    CMenuDisplay(const CRect& size, CControlListener* listener, long tag,
                 const MenuDisplaySettings& settings);

    void draw(CDrawContext* context) override;
    void mouse(CDrawContext* context, CPoint& where) override;
    void onKey(int virtualKey, KeyModifiers modifiers) override;
    void hoverOn() override { hovered = true; }
    void hoverOff() override { hovered = false; }

    const MenuList* getMenuList() const { return menuList; }
    bool isMenuOpen() const { return menuOpen; }
    // The entry number the current value selects; kNoMenuEntry for a value that is
    // not a number.
    int currentEntryNumber() const;

protected:
    ~CMenuDisplay() override = default;

private:
    const MenuList* menuList;
    bool menuOpen = false;
};
