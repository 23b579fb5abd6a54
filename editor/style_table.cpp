/*
 * Holds the menu tables and turns a record's list number into a pointer to a static list, owned by
 * nobody: 0 gives the styles, while -1 or 1 gives null.
 */
#include "editor/style_table.h"

const MenuEntry StyleTable[kStyleCount] = {
    {1, "Linear"}, {2, "Classical"}, {3, "Ballad"},     {4, "Ambient"},
    {5, "Pop"},    {6, "Folk"},      {7, "Rock"},       {8, "Metal"},
    {9, "Dance"},  {10, "Drum+Bass"}, {11, "House"},    {12, "Techno"},
};

// In the order of the MenuListNumber names.
const MenuList MenuListTable[kMenuListCount] = {
    {StyleTable, kStyleCount, kStyleCount},
};
static_assert(layoutWord(MenuListNumber::Styles) == kMenuListCount - 1);

const MenuList* menuListFromNumber(int32_t number) {
    return number >= 0 && number < kMenuListCount ? &MenuListTable[number] : nullptr;
}
