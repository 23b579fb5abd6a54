// Named entries that menu displays offer, and the menu lists built over them.
#pragma once

#include "controls/menu_list.h"

constexpr int kStyleCount = 12;
constexpr int kMenuListCount = 1;

extern const MenuEntry StyleTable[kStyleCount];
// Chosen by a menu display record's word1.
extern const MenuList MenuListTable[kMenuListCount];
