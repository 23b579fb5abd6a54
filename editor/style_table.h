// Named entries that menu displays offer, and the menu lists built over them.
#pragma once

#include "controls/menu_list.h"
#include "editor/layout_vocabulary.h"

constexpr int kStyleCount = 12;
constexpr int kMenuListCount = 1;

extern const MenuEntry StyleTable[kStyleCount];
// Chosen by a menu display record's word1.
extern const MenuList MenuListTable[kMenuListCount];

// The list a record's number chooses; none for a number outside the table.
const MenuList* menuListFromNumber(int32_t number);
