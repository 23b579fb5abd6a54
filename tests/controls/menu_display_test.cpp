/*
 * Exercises a control that maps its value to a numbered entry of a list, draws that entry's name
 * and offers the list as a popup menu. Drawing is checked through the frame's pixels, while popups
 * go to the headless platform layer, which records each menu and returns a preset answer. Entry
 * numbers start at 1 and the value spans them evenly, so most expected results follow from the
 * step between two entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include <string>

#include "control_harness.h"
#include "controls/menu_display.h"

namespace controls_test {
namespace {

constexpr MenuEntry kStyles[] = {{1, "Linear"}, {2, "Classical"}, {3, "Ballad"}, {4, "Ambient"},
                                 {5, "Pop"},    {6, "Folk"},      {7, "Rock"},   {8, "Metal"},
                                 {9, "Dance"},  {10, "Drum+Bass"}, {11, "House"}, {12, "Techno"}};
// The first number is the length of the array, the second the count of entries the value range is
// divided among. They differ once the array holds a separator, which takes a row in the menu but
// no share of the range.
constexpr MenuList kStyleList{kStyles, 12, 12};

// The same entries with a separator line after the sixth.
constexpr MenuEntry kStylesWithSeparator[] = {
    {1, "Linear"}, {2, "Classical"}, {3, "Ballad"}, {4, "Ambient"}, {5, "Pop"},
    {6, "Folk"},   {0, ""},          {7, "Rock"},   {8, "Metal"},   {9, "Dance"},
    {10, "Drum+Bass"}, {11, "House"}, {12, "Techno"}};
constexpr MenuList kSeparatedList{kStylesWithSeparator, 13, 12};

constexpr MenuEntry kOneEntry[] = {{1, "Only"}};
constexpr MenuList kOneValueList{kOneEntry, 1, 1};

// Both colours differ from 0, which is what the tests expect in the rectangle when the control
// draws nothing.
constexpr uint32_t kFill = 0x336699;
constexpr uint32_t kMenuBackground = 0xC08040;
const CRect kRect(40, 60, 120, 76);

class MenuDisplayTest : public ControlTest {
protected:
    // A repeated call puts another control on the same rectangle, so the tests draw and press
    // through the returned pointer. Passing nullptr makes a menu without a list.
    CMenuDisplay* makeMenu(const MenuList* list = &kStyleList, uint32_t styleFlags = 0) {
        auto* menu = add(new CMenuDisplay(
            kRect, &listener, 1,
            {.extraBitmap = menuBackground.get(), .menuList = list, .styleFlags = styleFlags}));
        menu->setBackgroundColour(fromPixel(kFill));
        menu->setFontSize(11);
        return menu;
    }

    BitmapRef menuBackground = solidBitmap(80, 16, kMenuBackground);
};

// Twelve entries leave 11 steps between them. Value 0.5 gives 0.5 * 11 = 5.5, which rounds up to
// step 6, and as numbers start at 1 this is entry 7, "Rock".
TEST_F(MenuDisplayTest, ShowsTheEntryTheValueSelects) {
    struct Case {
        float value;
        int entry;
        const char* name;
    };
    for (const Case c : {Case{0.0f, 1, "Linear"}, Case{1.0f, 12, "Techno"}, Case{0.5f, 7, "Rock"}}) {
        CMenuDisplay* menu = makeMenu();
        EXPECT_EQ(menu->getKeySteps(), 11.0f);
        menu->setValue(c.value);
        EXPECT_EQ(menu->currentEntryNumber(), c.entry);
        menu->draw(context());
        expectShows(kRect, kFill, c.name, {3, 11, kWhiteCColor, kCenterText, 0});
    }
}

TEST_F(MenuDisplayTest, DrawsNothingWithoutAListOrAMatchingEntry) {
    CMenuDisplay* menu = makeMenu(nullptr);
    EXPECT_EQ(menu->getKeySteps(), 1.0f);
    menu->draw(context());
    expectShows(kRect, 0, nullptr, {});
    // Entry 12 of a list that holds only entry 1.
    const MenuList shortList{kStyles, 1, 12};
    CMenuDisplay* beyond = makeMenu(&shortList);
    beyond->setValue(1.0f);
    beyond->draw(context());
    expectShows(kRect, 0, nullptr, {});
}

// The conversion must saturate rather than overflow an int. Infinity and 3e38 * 11 end at
// INT32_MAX, with no room for the 1 that is added to a step, while minus infinity ends one above
// INT32_MIN. NaN yields kNoMenuEntry. None of these numbers is in the list, so nothing is drawn.
TEST_F(MenuDisplayTest, ValuesNoEntryCarriesSelectNothing) {
    struct Case {
        float value;
        int entry;
    };
    const float inf = std::numeric_limits<float>::infinity();
    for (const Case c : {Case{std::nanf(""), kNoMenuEntry}, Case{inf, INT32_MAX},
                         Case{-inf, INT32_MIN + 1}, Case{3e38f, INT32_MAX}}) {
        SCOPED_TRACE(c.value);
        CMenuDisplay* menu = makeMenu();
        menu->setValue(c.value);
        EXPECT_EQ(menu->currentEntryNumber(), c.entry);
        menu->draw(context());
        expectShows(kRect, 0, nullptr, {});
    }
}

TEST_F(MenuDisplayTest, PopupListsTheEntriesAtTheControlsRightEdge) {
    openFrame(true, {300, 200});
    struct Case {
        uint32_t styleFlags;
        int checkedCommand;
    };
    // Style 0x400 ticks the current entry, 7 for value 0.5. Without it no item may be ticked; the
    // expected command is then -1 and not 0, because 0 is the separator's number and would match
    // it.
    for (const Case c : {Case{0x400, 7}, Case{0, -1}}) {
        SCOPED_TRACE(c.styleFlags);
        CMenuDisplay* menu = makeMenu(&kSeparatedList, c.styleFlags);
        menu->setValue(0.5f);
        os::headless::state().menus.clear();
        press(menu, CPoint(50, 65), os::kButtonLeft);
        const auto& menus = os::headless::state().menus;
        ASSERT_EQ(menus.size(), 1u);
        const os::headless::MenuRecord& record = menus[0];
        // The anchor is in screen coordinates: the window origin (300, 200) plus a point 16 pixels
        // in from the control's right edge and half its height of 16 below its top.
        EXPECT_EQ(record.anchor.x, 300 + 120 - 16);
        EXPECT_EQ(record.anchor.y, 200 + 60 + 8);
        ASSERT_EQ(record.items.size(), 13u);
        for (size_t i = 0; i < 13; ++i) {
            const MenuEntry& entry = kStylesWithSeparator[i];
            EXPECT_EQ(record.items[i].command, entry.number);
            EXPECT_EQ(record.itemTexts[i], entry.number ? entry.name : "");
            EXPECT_EQ(record.items[i].checked, entry.number == c.checkedCommand) << i;
        }
        // The control was shown over the menu's background while the menu was open.
        EXPECT_EQ(framePixel(kRect.left, kRect.top), kMenuBackground);
        EXPECT_FALSE(menu->isMenuOpen());
        EXPECT_TRUE(editGestures().empty());
    }
}

TEST_F(MenuDisplayTest, ChosenEntrySetsTheValueAndNotifies) {
    struct Case {
        const MenuList* list;
        int answer;
        float start;
        float expected;
        size_t notifications;
    };
    // A chosen entry n becomes (n - 1) / 11, so 5 gives 4/11. The list with a single value has no
    // steps to divide by and must still give 0.
    const Case cases[] = {{&kStyleList, 5, 0.0f, 4.0f / 11.0f, 1},  // "Pop"
                          {&kStyleList, 1, 0.0f, 0.0f, 1},          // unchanged, still told
                          {&kStyleList, 0, 0.3f, 0.3f, 0},          // nothing chosen
                          {&kOneValueList, 1, 0.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        CMenuDisplay* menu = makeMenu(c.list);
        menu->setValue(c.start);
        // Drops whatever came before the press, so the count covers the menu choice alone.
        listener.calls.clear();
        os::headless::state().menuAnswer = c.answer;
        os::headless::state().menus.clear();
        press(menu, CPoint(50, 65), os::kButtonRight);
        EXPECT_EQ(os::headless::state().menus.size(), 1u);
        EXPECT_FLOAT_EQ(menu->getValue(), c.expected);
        ASSERT_EQ(listener.calls.size(), c.notifications);
        if (c.notifications) {
            EXPECT_TRUE(listener.calls[0].withContext);
        }
    }
}

TEST_F(MenuDisplayTest, CtrlClickResetsInsteadOfOpeningTheMenu) {
    CMenuDisplay* menu = makeMenu();
    menu->setDefaultValue(0.0f);
    menu->setValue(0.5f);
    press(menu, CPoint(50, 65), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(menu->getValue(), 0.0f);
    EXPECT_TRUE(os::headless::state().menus.empty());
    EXPECT_EQ(listener.calls.size(), 1u);
}

TEST_F(MenuDisplayTest, ArrowKeysMoveOneEntry) {
    struct Case {
        int key;
        int entry;
    };
    for (const Case c : {Case{kKeyDown, 8}, Case{kKeyRight, 8}, Case{kKeyUp, 6}, Case{kKeyLeft, 6}}) {
        SCOPED_TRACE(c.key);
        CMenuDisplay* menu = makeMenu();
        // Step 6 of 11 is entry 7, so the keys must lead to 8 or 6.
        menu->setValue(6.0f / 11.0f);
        menu->setDirty(false);
        listener.calls.clear();
        menu->onKey(c.key, KeyModifiers{});
        EXPECT_EQ(menu->currentEntryNumber(), c.entry);
        EXPECT_EQ(listener.calls.size(), 1u);
    }
    // Input off suppresses the step but not the listener test.
    CMenuDisplay* inert = makeMenu(&kStyleList, kStyleInputOff);
    inert->setValue(0.0f);
    inert->onKey(kKeyDown, KeyModifiers{});
    EXPECT_EQ(inert->currentEntryNumber(), 1);
    // One call is left over from the last pass of the loop, which clears the list before its key;
    // the inert menu's key adds the second.
    EXPECT_EQ(listener.calls.size(), 2u);
}

}  // namespace
}  // namespace controls_test
