// Numbered, named menu entries for menu displays.
#pragma once

#include <cstdint>

// Entry number 0 stands for a separator line.
struct MenuEntry {
    int32_t number;
    char name[32];
};

// value i of a menu display selects entry number i + 1.
struct MenuList {
    const MenuEntry* entries;
    int32_t entryCount;  // entries put into the menu
    int32_t valueCount;  // distinct values
};
