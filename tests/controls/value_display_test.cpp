/*
 * A numeric display is checked from value to text, from text to pixels, and as an input that is
 * dragged, keyed and hovered. The fixture builds displays with a scale of 100 and 100 key steps,
 * then applies font, colours and alignment through the setters. Text is read either straight from
 * the formatter or from the drawn frame. Pointer moves, pointer visibility and cursor changes are
 * recorded in the headless platform's shared state, which loops must clear between cases along
 * with the listener's calls and the edit gestures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "control_harness.h"
#include "controls/value_display.h"

namespace controls_test {
namespace {

constexpr uint32_t kFill = 0x637F22;       // (99, 127, 34)
constexpr uint32_t kHighlight = 0x9AC736;  // (154, 199, 54)
// The rectangle is 22 x 12 pixels, the size the background bitmap in the drawing test must have.
const CRect kRect(108, 230, 130, 242);     // the "Warp" display of the layout

// Rounds to the nearest whole number, halves upward, and floor keeps that right below zero.
// Converting a NaN, an infinity or a number too large for int would be undefined, so this relies
// on the display keeping such values away from converters.
void wholeNumber(float value, char* text) {
    std::snprintf(text, kValueTextSize, "%d", int(std::floor(value + 0.5)));
}

class ValueDisplayTest : public ControlTest {
protected:
    // Configured as the layout configures its displays.
    CValueDisplay* makeDisplay(uint32_t styleFlags = 0, int offset = 0, CBitmap* background = nullptr) {
        // Tag 0 is what the edit gestures below carry. The setters that follow can leave the
        // display dirty, so tests that look at the flag clear it first.
        auto* display = add(new CValueDisplay(kRect, &listener, 0,
                                              {.background = background,
                                               .displayScale = 100,
                                               .displayOffset = offset,
                                               .styleFlags = styleFlags,
                                               .keySteps = 100.0f}));
        display->setFontId(0);
        display->setTextColour(kBlackCColor);
        display->setBackgroundColour(fromPixel(kFill));
        display->setHighlightColour(fromPixel(kHighlight));
        display->setFontSize(10);
        display->setAlignment(1);
        return display;
    }
    // The string is built up to the terminating zero, so formatValue must leave one within
    // kValueTextSize bytes whatever the converter wrote.
    static std::string shownText(const CValueDisplay* display) {
        char text[kValueTextSize];
        display->formatValue(text);
        return text;
    }
};

// The number shown is value * 100 + offset: 0.2 with offset -50 gives -30. The check for finite
// numbers comes after scaling: 3e37 is a valid float, but times 100 it passes the float limit of
// about 3.4e38 and prints as "inf", converter or not. A NaN prints without its sign.
TEST_F(ValueDisplayTest, PrintsTheScaledValueOrTheConvertersText) {
    struct Case {
        int offset;
        float value;
        ValueToTextFn converter;
        const char* text;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Values that are no finite number once scaled never reach a format.
    const Case cases[] = {{0, 0.5f, nullptr, "50.00"},   {-50, 0.5f, nullptr, "0.00"},
                          {0, 0.57f, wholeNumber, "57"}, {-50, 0.2f, wholeNumber, "-30"},
                          {0, nan, nullptr, "nan"},      {0, -nan, wholeNumber, "nan"},
                          {0, inf, wholeNumber, "inf"},  {0, -inf, nullptr, "-inf"},
                          {0, 3e37f, wholeNumber, "inf"}};
    for (const Case& c : cases) {
        CValueDisplay* display = makeDisplay(0, c.offset);
        display->setConverter(c.converter);
        display->setValue(c.value);
        EXPECT_EQ(shownText(display), c.text);
    }
}

TEST_F(ValueDisplayTest, ConverterTextEndsWithinTheBuffer) {
    CValueDisplay* display = makeDisplay();
    // Fills the whole buffer and writes no terminating zero. The text must then come out one
    // character shorter than the buffer, its last byte given to the terminator.
    display->setConverter([](float, char* text) { std::memset(text, 'x', kValueTextSize); });
    EXPECT_EQ(shownText(display).size(), size_t(kValueTextSize - 1));
    // Drawing has to cope with the same overlong text; there is no expectation on the pixels.
    display->draw(context());
}

// Each row changes one thing from the plain centred display: the highlight swaps the fill colour,
// a bitmap replaces the fill, and style 0x800 keeps the fill but leaves out the text.
TEST_F(ValueDisplayTest, DrawsTheTextOverTheFillOrTheBackground) {
    BitmapRef background = solidBitmap(22, 12, 0x102030);
    struct Case {
        uint32_t styleFlags;
        bool highlighted;
        int alignment;
        CBitmap* background;
        uint32_t fill;
        const char* text;
    };
    const Case cases[] = {{0, false, 1, nullptr, kFill, "57"},
                          {0, true, 1, nullptr, kHighlight, "57"},
                          {0, false, 0, nullptr, kFill, "57"},
                          {0, false, 2, nullptr, kFill, "57"},
                          {0, false, 1, background.get(), 0x102030, "57"},
                          {0x800, false, 1, nullptr, kFill, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        CValueDisplay* display = makeDisplay(c.styleFlags, 0, c.background);
        display->setConverter(wholeNumber);
        display->setAlignment(c.alignment);
        display->setValue(0.57f);
        if (c.highlighted) {
            display->highlightOn();
        }
        display->draw(context());
        // Alignment 1 is centred, 2 is right and 0 is left. Left-aligned text is also expected
        // with a last field of 1, where the other two have 0.
        const CTextAlign align = c.alignment == 1 ? kCenterText : c.alignment == 2 ? kRightText : kLeftText;
        expectShows(kRect, c.fill, c.text, {0, 10, kBlackCColor, align, c.alignment == 0 ? 1 : 0});
        EXPECT_FALSE(display->isDirty());
    }
}

TEST_F(ValueDisplayTest, HiddenDisplayDrawsNothingAndStartsClean) {
    // Built directly because makeDisplay calls setters that mark a display dirty on a change,
    // which could hide whether it starts clean.
    CValueDisplay* display = add(new CValueDisplay(
        kRect, &listener, 0, {.displayScale = 100, .styleFlags = 0x1000, .keySteps = 100.0f}));
    EXPECT_FALSE(display->isDirty());
    // A new value would normally call for a redraw; after the draw the hidden display must be
    // clean again with its area untouched.
    display->setValue(0.3f);
    display->draw(context());
    expectShows(kRect, 0, nullptr, {});
    EXPECT_FALSE(display->isDirty());
}

TEST_F(ValueDisplayTest, SettersMarkDirtyOnlyOnAChange) {
    CValueDisplay* display = makeDisplay();
    const CColor green = fromPixel(kFill);
    // Called with false, each setter repeats what makeDisplay has set; with true, it passes
    // something else. The values for false must therefore follow makeDisplay if that changes.
    const std::function<void(bool)> setters[] = {
        [&](bool change) { display->setFontId(change ? 2 : 0); },
        [&](bool change) { display->setFontSize(change ? 12 : 10); },
        [&](bool change) { display->setAlignment(change ? 2 : 1); },
        [&](bool change) { display->setTextColour(change ? kWhiteCColor : kBlackCColor); },
        [&](bool change) { display->setBackgroundColour(change ? kBlackCColor : green); },
        [&](bool change) { display->setHighlightColour(change ? kBlackCColor : fromPixel(kHighlight)); },
    };
    for (size_t i = 0; i < std::size(setters); ++i) {
        SCOPED_TRACE(i);
        // Cleared for each setter, or the change made by the one before would still show.
        display->setDirty(false);
        setters[i](false);
        EXPECT_FALSE(display->isDirty());
        setters[i](true);
        EXPECT_TRUE(display->isDirty());
    }
    // The fourth byte is carried along but is no change.
    display->setDirty(false);
    // The loop left the text colour white with a fourth byte of 0. White with 9 compares equal, so
    // the setter stores nothing and the byte stays 0; only a change in red, green or blue brings
    // the fourth byte in with it.
    display->setTextColour(makeColor(255, 255, 255, 9));
    EXPECT_FALSE(display->isDirty());
    EXPECT_EQ(display->getTextColour().unused, 0);
    display->setTextColour(makeColor(1, 2, 3, 9));
    EXPECT_TRUE(display->isDirty());
    EXPECT_EQ(display->getTextColour().unused, 9) << "all four bytes are stored";
    display->setDirty(false);
    display->setConverter(wholeNumber);
    // A new converter alone does not ask for a redraw, even though it can change the text.
    EXPECT_FALSE(display->isDirty());
    EXPECT_EQ(display->getConverter(), &wholeNumber);
}

// The pointer goes up from 236 to 233, three pixels of 0.01 each, so 0.5 becomes 0.53. With style
// 0x8000 the same drag leaves the value and the listener alone, but still hides the pointer and
// opens and closes an edit.
TEST_F(ValueDisplayTest, DragStepsByThePointersMovementAndKeepsItAtThePressPoint) {
    struct Case {
        uint32_t styleFlags;
        float expected;
    };
    for (const Case c : {Case{0, 0.53f}, Case{0x8000, 0.5f}}) {
        SCOPED_TRACE(c.styleFlags);
        CValueDisplay* display = makeDisplay(c.styleFlags);
        display->setValue(0.5f);
        display->setDirty(false);
        listener.calls.clear();
        editGestures().clear();
        // The headless state outlasts a case, and the exact lists compared below would otherwise
        // include the first case's entries.
        os::headless::state().pointerMoves.clear();
        os::headless::state().pointerShows.clear();
        // Goes from true to false and never back, so a single moment with the pointer visible
        // during the drag fails the test.
        bool hiddenDuringDrag = true;
        press(display, CPoint(119, 236), os::kButtonLeft, {{119, 233, os::kButtonLeft}},
              [&] { hiddenDuringDrag &= !os::headless::state().pointerVisible; });
        EXPECT_NEAR(display->getValue(), c.expected, 1e-6);
        EXPECT_EQ(listener.calls.size(), c.expected != 0.5f ? 1u : 0u);
        EXPECT_TRUE(hiddenDuringDrag);
        EXPECT_EQ(os::headless::state().pointerShows, (std::vector<bool>{false, true}));
        const auto& moves = os::headless::state().pointerMoves;
        ASSERT_FALSE(moves.empty());
        // The pointer is put back to the press point, so movement is measured from there and a
        // drag is not stopped by the screen edge.
        for (const os::Point& p : moves) {
            EXPECT_EQ(p.x, 119);
            EXPECT_EQ(p.y, 236);
        }
        EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 0}, {false, 0}}));
    }
}

TEST_F(ValueDisplayTest, OtherButtonsBlinkThePointerAndCtrlClickResets) {
    CValueDisplay* display = makeDisplay();
    display->setValue(0.5f);
    press(display, CPoint(119, 236), os::kButtonRight);
    EXPECT_FLOAT_EQ(display->getValue(), 0.5f);
    EXPECT_TRUE(listener.calls.empty());
    // Hidden once and shown once, inside an edit that changes nothing.
    EXPECT_EQ(os::headless::state().pointerShows, (std::vector<bool>{false, true}));
    EXPECT_EQ(editGestures(), (std::vector<EditGesture>{{true, 0}, {false, 0}}));

    display->setDefaultValue(0.2f);
    press(display, CPoint(119, 236), os::kButtonLeft | os::kModifierControl);
    EXPECT_FLOAT_EQ(display->getValue(), 0.2f);
    EXPECT_EQ(listener.calls.size(), 1u);
    // The count is still the two entries from the right press, as nothing was cleared in between:
    // the reset leaves the pointer alone.
    EXPECT_EQ(os::headless::state().pointerShows.size(), 2u) << "no second blink";
}

// With 100 key steps, up adds 0.01. The second key starts from 0.51, not from 0.5, and is expected
// to end at 0.49. Both keys tell the listener.
TEST_F(ValueDisplayTest, ArrowKeysStepAsAVerticalFader) {
    CValueDisplay* display = makeDisplay();
    display->setValue(0.5f);
    display->onKey(kKeyUp, KeyModifiers{});
    EXPECT_NEAR(display->getValue(), 0.51f, 1e-6);
    display->onKey(kKeyLeft, KeyModifiers{});
    EXPECT_NEAR(display->getValue(), 0.49f, 1e-6);
    EXPECT_EQ(listener.calls.size(), 2u);
}

TEST_F(ValueDisplayTest, HoverSetsTheSizingPointerUnlessInputIsOff) {
    openFrame(true);
    CValueDisplay* display = makeDisplay();
    display->setDirty(false);
    // Entering and leaving both mark the display dirty, and the cursor goes to the sizing shape
    // and back to the arrow.
    display->hoverOn();
    EXPECT_TRUE(display->isHovered());
    EXPECT_TRUE(display->isDirty());
    display->setDirty(false);
    display->hoverOff();
    EXPECT_FALSE(display->isHovered());
    EXPECT_TRUE(display->isDirty());
    EXPECT_EQ(os::headless::state().cursorChanges,
              (std::vector<os::Cursor>{os::Cursor::SizeNorthSouth, os::Cursor::Arrow}));

    CValueDisplay* inert = makeDisplay(kStyleInputOff);
    inert->setValue(0.5f);
    inert->setDirty(false);
    os::headless::state().cursorChanges.clear();
    inert->hoverOn();
    // The hover state is still kept with input off; what is left out is the redraw and the cursor
    // change.
    EXPECT_TRUE(inert->isHovered());
    EXPECT_FALSE(inert->isDirty());
    inert->hoverOff();
    EXPECT_FALSE(inert->isDirty());
    EXPECT_TRUE(os::headless::state().cursorChanges.empty());

    // Nor do presses or keys reach it.
    inert->setValue(0.4f);
    // On a live display this drag of 36 pixels would add 0.36. Nothing has been cleared since the
    // test began, so the empty lists below cover the hovering of both displays too.
    press(inert, CPoint(119, 236), os::kButtonLeft, {{119, 200, os::kButtonLeft}});
    inert->onKey(kKeyUp, KeyModifiers{});
    EXPECT_FLOAT_EQ(inert->getValue(), 0.4f);
    EXPECT_TRUE(listener.calls.empty());
    EXPECT_TRUE(editGestures().empty());
    EXPECT_TRUE(os::headless::state().pointerShows.empty());
}

}  // namespace
}  // namespace controls_test
