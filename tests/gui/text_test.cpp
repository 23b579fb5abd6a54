#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/gui/canvas.h"

namespace {

constexpr uint32_t kPaper = 0x000000;

// Text drawn in white into rect of a black 120 x 60 canvas; font 3 is regular 12 px.
Canvas drawn(const char* text, const CRect& rect, CTextAlign align, int font = 3, int size = 0,
             int style = kNormalFace) {
    Canvas canvas(120, 60, kPaper);
    canvas.context.setFont(font, size, style);
    canvas.context.setFontColor(kWhiteCColor);
    canvas.context.drawString(text, rect, false, align);
    return canvas;
}

}  // namespace

TEST(Text, AlignmentLeftCentreRight) {
    const CRect rect(10, 10, 110, 40);
    const CRect left = drawn("HH", rect, kLeftText).inkBox(kPaper);
    const CRect centre = drawn("HH", rect, kCenterText).inkBox(kPaper);
    const CRect right = drawn("HH", rect, kRightText).inkBox(kPaper);
    ASSERT_FALSE(left.isEmpty());
    // Side bearings of an H are a pixel or two.
    EXPECT_GE(left.left, rect.left);
    EXPECT_LE(left.left, rect.left + 2);
    EXPECT_LE(right.right, rect.right);
    EXPECT_GE(right.right, rect.right - 2);
    EXPECT_LE(std::abs((centre.left + centre.right) - (rect.left + rect.right)), 2);
    // Alignment moves the line along, nothing else.
    EXPECT_EQ(left.width(), centre.width());
    EXPECT_EQ(left.width(), right.width());
    EXPECT_EQ(left.top, right.top);
    EXPECT_EQ(left.bottom, centre.bottom);
}

TEST(Text, SingleLineVerticallyCentred) {
    // The cell (ascent and descent) is centred; the ink of an H is its upper part, from
    // the cap height down to the baseline.
    const CRect box = drawn("H", CRect(0, 10, 120, 40), kLeftText, 3, 24).inkBox(kPaper);
    const int cellTop = 10 + (30 - 24) / 2;
    const int baseline = box.bottom;
    EXPECT_NEAR(baseline - cellTop, 24 * 1854 / 2288, 1);  // ascent of the sans face
    EXPECT_LE(std::abs((box.top + box.bottom) - 50), 6);

    // Moving the rectangle moves the ink by as much; growing it by 2n moves it by n.
    const CRect moved = drawn("H", CRect(0, 17, 120, 47), kLeftText, 3, 24).inkBox(kPaper);
    const CRect taller = drawn("H", CRect(0, 10, 120, 50), kLeftText, 3, 24).inkBox(kPaper);
    EXPECT_EQ(moved, CRect(box).offset(0, 7));
    EXPECT_EQ(taller, CRect(box).offset(0, 5));
}

TEST(Text, ClippedToTheRectangle) {
    const CRect rect(20, 20, 40, 30);
    Canvas canvas = drawn("WWWWWWWWWW", rect, kCenterText, 1);
    const CRect box = canvas.inkBox(kPaper);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(box.intersected(rect), box);
}

TEST(Text, OpaqueFillsTheRectangleFirst) {
    Canvas canvas(60, 30, kPaper);
    canvas.context.setFillColor(makeColor(0, 0, 200));
    canvas.context.setFontColor(kWhiteCColor);
    canvas.context.drawString("x", CRect(5, 5, 55, 25), true);
    EXPECT_EQ(canvas.at(5, 5), 0x0000C8u);
    EXPECT_EQ(canvas.at(54, 24), 0x0000C8u);
    EXPECT_EQ(canvas.at(4, 5), kPaper);
    EXPECT_EQ(canvas.at(55, 24), kPaper);
    EXPECT_EQ(canvas.inkBox(kPaper), CRect(5, 5, 55, 25));
}

TEST(Text, CoverageIsBlendedInTheTextColour) {
    Canvas canvas(120, 60, 0x204060);
    canvas.context.setFont(1, 40);
    canvas.context.setFontColor(makeColor(250, 200, 10, 77));
    canvas.context.drawString("H", CRect(0, 0, 120, 60));
    bool fullInk = false, partialInk = false;
    for (uint32_t p : canvas.pixels) {
        if (p == 0xFAC80Au) fullInk = true;
        const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
        // Every pixel lies between the paper and the ink, channel by channel.
        ASSERT_TRUE(r >= 0x20 && r <= 250 && g >= 0x40 && g <= 200 && b >= 10 && b <= 0x60) << std::hex << p;
        if (p != 0x204060u && p != 0xFAC80Au) partialInk = true;
    }
    EXPECT_TRUE(fullInk);     // the stems of a 40 px H cover whole pixels
    EXPECT_TRUE(partialInk);  // and the edges are antialiased
}

TEST(Text, FontNumbersSizesAndDefaults) {
    const CRect rect(0, 0, 120, 60);
    auto height = [&](int font, int size) {
        return drawn("H", rect, kLeftText, font, size).inkBox(kPaper).height();
    };
    // The default sizes of the font table, as the same font at that explicit size.
    const int defaults[kFontCount] = {12, 18, 14, 12, 11, 10, 9, 13};
    for (int font = 0; font < kFontCount; ++font) {
        SCOPED_TRACE(font);
        EXPECT_EQ(drawn("Hg", rect, kLeftText, font, 0).pixels,
                  drawn("Hg", rect, kLeftText, font, defaults[font]).pixels);
    }
    // Numbers outside 0..7 mean font 0.
    EXPECT_EQ(drawn("Hg", rect, kLeftText, 8).pixels, drawn("Hg", rect, kLeftText, 0).pixels);
    EXPECT_EQ(drawn("Hg", rect, kLeftText, -1).pixels, drawn("Hg", rect, kLeftText, 0).pixels);
    // Font 0 is the bold face, fonts 1..6 the regular one, font 7 a face of its own.
    EXPECT_EQ(drawn("Hg", rect, kLeftText, 0, 12).pixels,
              drawn("Hg", rect, kLeftText, 3, 12, kBoldFace).pixels);
    EXPECT_NE(drawn("Hg", rect, kLeftText, 0, 12).pixels, drawn("Hg", rect, kLeftText, 3, 12).pixels);
    EXPECT_NE(drawn("Hg", rect, kLeftText, 7, 12).pixels, drawn("Hg", rect, kLeftText, 3, 12).pixels);
    // Doubling the size doubles the ink.
    EXPECT_NEAR(height(3, 40), 2 * height(3, 20), 1);
}

TEST(Text, StringWidthAddsWholePixelAdvances) {
    Canvas canvas(1, 1);
    canvas.context.setFont(3);
    const int h = canvas.context.getStringWidth("H");
    EXPECT_GT(h, 4);
    EXPECT_EQ(canvas.context.getStringWidth("HHH"), 3 * h);
    EXPECT_EQ(canvas.context.getStringWidth(""), 0);
    EXPECT_EQ(canvas.context.getStringWidth(nullptr), 0);
    canvas.context.setFont(3, 24);
    EXPECT_NEAR(canvas.context.getStringWidth("H"), 2 * h, 1);
}

TEST(Text, Styles) {
    const CRect rect(0, 0, 120, 60);
    const CRect plain = drawn("HH", rect, kLeftText, 3, 30).inkBox(kPaper);
    const CRect bold = drawn("HH", rect, kLeftText, 3, 30, kBoldFace).inkBox(kPaper);
    EXPECT_GT(bold.width(), plain.width());

    // Italic leans right: the top row of the ink starts further right than the bottom.
    Canvas italic = drawn("l", rect, kLeftText, 3, 40, kItalicFace);
    const CRect slanted = italic.inkBox(kPaper);
    auto firstInk = [&](int y) {
        for (int x = 0; x < italic.width; ++x)
            if (italic.at(x, y) != kPaper) return x;
        return -1;
    };
    EXPECT_GT(firstInk(slanted.top), firstInk(slanted.bottom - 1) + 3);

    // Underline: a line under the baseline as wide as the advances.
    Canvas underlined = drawn("HH", rect, kLeftText, 3, 30, kUnderlineFace);
    const CRect lined = underlined.inkBox(kPaper);
    EXPECT_GT(lined.bottom, plain.bottom);
    EXPECT_EQ(lined.top, plain.top);
    Canvas measure(1, 1);
    measure.context.setFont(3, 30);
    const int width = measure.context.getStringWidth("HH");
    int lineLength = 0;
    for (int x = 0; x < underlined.width; ++x) lineLength += underlined.at(x, lined.bottom - 1) == 0xFFFFFFu;
    EXPECT_EQ(lineLength, width);
}

TEST(Text, ControlCharactersAndLatin1) {
    const CRect rect(0, 0, 120, 60);
    EXPECT_EQ(drawn("A\tB\n", rect, kLeftText).pixels, drawn("AB", rect, kLeftText).pixels);
    // A Latin-1 byte (e with acute accent) draws a glyph of its own.
    const char accented[] = {'\xE9', 0};
    EXPECT_NE(drawn(accented, rect, kLeftText).pixels, drawn("e", rect, kLeftText).pixels);
    EXPECT_FALSE(drawn(accented, rect, kLeftText).inkBox(kPaper).isEmpty());
}
