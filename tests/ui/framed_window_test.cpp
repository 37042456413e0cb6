/*
 * Draws framed windows on a blue screen and checks characters and attributes cell by cell, inside
 * the window and just beyond it. The arguments of drawFramedWindow are top row, height, left
 * column and width, then the two colours and the border style. The borders stand at left + 1 and
 * left + width, with a blank column in the window's colours outside each. The shadow falls two
 * columns to the right and one row below, and recolours cells without changing their characters.
 * shadowColour, tested by itself near the end, gives the shadow's colour from a cell's attribute.
 */
#include "ui/framed_window.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/attributes.hpp"
#include "support/case_names.hpp"
#include "support/screen_text.hpp"

namespace mensurator {
namespace {

using namespace testing::attributes;

using testing::attrAt;
using testing::rowText;
using testing::screenDump;
using testing::spanHasAttr;
using testing::textAt;

// A blank blue cell in shadow: blue foreground on black, which shows black.

class FramedWindowTest : public ::testing::Test {
  protected:
    // Blue on blue everywhere makes a touched cell show up by its attribute, even where it holds a
    // blank.
    FramedWindowTest() {
        screen.setColours(Colour::Blue, Colour::Blue);
        screen.clearScreen();
    }

    TextScreen screen;
};

TEST_F(FramedWindowTest, ResultWindowGolden) {
    // Top 5 and height 16 give rows 5 to 20; left 10 and width 58 put the borders at columns 11
    // and 68 and the outer blanks at 10 and 69.
    drawFramedWindow(screen, 5, 16, 10, 58, Colour::Grey, Colour::Magenta, BorderStyle::Double);

    const std::string inner(56, ' ');
    EXPECT_EQ(rowText(screen, 5, 10, 69), " \xC9" + std::string(56, '\xCD') + "\xBB ");
    for (int row = 6; row <= 19; ++row) {
        EXPECT_EQ(rowText(screen, row, 10, 69), " \xBA" + inner + "\xBA ") << "row " << row;
    }
    EXPECT_EQ(rowText(screen, 20, 10, 33), " \xC8" + std::string(22, '\xCD'));
    EXPECT_EQ(rowText(screen, 20, 34, 45), " ESC to end ");
    EXPECT_EQ(rowText(screen, 20, 46, 69), std::string(22, '\xCD') + "\xBC ");
    for (int row = 5; row <= 20; ++row) {
        EXPECT_TRUE(spanHasAttr(screen, row, 10, 69, GreyOnMagenta)) << "row " << row;
    }

    // The right part of the shadow covers columns 70 and 71 from row 6, one row below the top, and
    // the lower part covers row 21 from column 12, two columns in from the left.
    for (int row = 6; row <= 21; ++row) {
        EXPECT_TRUE(spanHasAttr(screen, row, 70, 71, ShadowedBlue)) << "row " << row;
    }
    EXPECT_TRUE(spanHasAttr(screen, 21, 12, 69, ShadowedBlue));
    // Just outside the shadow nothing changed.
    EXPECT_TRUE(spanHasAttr(screen, 5, 70, 71, BlueOnBlue));
    EXPECT_TRUE(spanHasAttr(screen, 22, 10, 72, BlueOnBlue));
    EXPECT_TRUE(spanHasAttr(screen, 21, 10, 11, BlueOnBlue));
    EXPECT_TRUE(spanHasAttr(screen, 6, 72, 80, BlueOnBlue));
    // The shadow is made of attributes alone; a character written there would show in this row.
    EXPECT_EQ(rowText(screen, 21), std::string(80, ' ')) << screenDump(screen);

    // The window's colours remain set, so text put next without a colour change appears in them.
    EXPECT_EQ(screen.foreground(), 7);
    EXPECT_EQ(screen.background(), 5);
}

// The strings hold one character each, as every one is compared with a single cell.
struct BorderCase {
    const char* name;
    BorderStyle style;
    std::string topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

class BorderStyleTest : public FramedWindowTest,
                        public ::testing::WithParamInterface<BorderCase> {};

TEST_P(BorderStyleTest, StyleChoosesTheLines) {
    const BorderCase& c = GetParam();
    // The window takes rows 3 to 7, and its borders fall on columns 3 and 22, which is 2 + 1 and 2
    // + 20.
    drawFramedWindow(screen, 3, 5, 2, 20, Colour::Blue, Colour::Cyan, c.style);
    EXPECT_EQ(textAt(screen, 3, 3, 1), c.topLeft);
    EXPECT_EQ(textAt(screen, 3, 4, 1), c.horizontal);
    EXPECT_EQ(textAt(screen, 3, 22, 1), c.topRight);
    EXPECT_EQ(textAt(screen, 4, 3, 1), c.vertical);
    EXPECT_EQ(textAt(screen, 4, 22, 1), c.vertical);
    EXPECT_EQ(textAt(screen, 7, 3, 1), c.bottomLeft);
    EXPECT_EQ(textAt(screen, 7, 22, 1), c.bottomRight);
}

INSTANTIATE_TEST_SUITE_P(Styles, BorderStyleTest,
                         ::testing::Values(BorderCase{"Double", BorderStyle::Double, "\xC9", "\xBB",
                                                      "\xC8", "\xBC", "\xCD", "\xBA"},
                                           BorderCase{"Single", BorderStyle::Single, "\xDA", "\xBF",
                                                      "\xC0", "\xD9", "\xC4", "\xB3"}),
                         testing::NameOfCase{});

struct CaptionCase {
    int left, width, column;
};

class CaptionTest : public FramedWindowTest, public ::testing::WithParamInterface<CaptionCase> {};

// The caption starts at floor(left + (width - 12) / 2 + 1): an odd half is dropped.
TEST_P(CaptionTest, CaptionIsCentredOnTheBottomBorder) {
    const CaptionCase& c = GetParam();
    drawFramedWindow(screen, 3, 6, c.left, c.width, Colour::Blue, Colour::Cyan,
                     BorderStyle::Single);
    EXPECT_EQ(textAt(screen, 8, c.column, 12), " ESC to end ") << screenDump(screen);
    // When the caption starts over the left corner, the cell before it is the window's outer
    // blank; otherwise it is the border line.
    EXPECT_EQ(textAt(screen, 8, c.column - 1, 1), c.column - 1 == c.left ? " " : "\xC4");
}

// Worked through for left 2 and width 49: 2 + 37 / 2 + 1 is 21.5, so the caption starts at column
// 21. Left 5 with width 13 gives 6.5 and so starts at column 6, just as width 12 does.
INSTANTIATE_TEST_SUITE_P(Placements, CaptionTest,
                         ::testing::Values(CaptionCase{2, 49, 21},   // the info panel
                                           CaptionCase{10, 58, 34},  // the result window
                                           CaptionCase{56, 20, 61},  // about and verses
                                           CaptionCase{5, 12, 6},    // over the whole frame
                                           CaptionCase{5, 13, 6}),
                         testing::namedBy([](const CaptionCase& c) {
                             return "left " + std::to_string(c.left) + " width " +
                                    std::to_string(c.width);
                         }));

TEST_F(FramedWindowTest, HeightTwoHasOnlyTheBorderRows) {
    // Rows 10 and 11 are both borders, with nothing between them. The shadow still starts one row
    // down and ends one row below the window, so its right part is two rows high.
    drawFramedWindow(screen, 10, 2, 20, 20, Colour::Blue, Colour::Cyan, BorderStyle::Single);
    EXPECT_EQ(rowText(screen, 10, 20, 41), " \xDA" + std::string(18, '\xC4') + "\xBF ");
    EXPECT_EQ(rowText(screen, 11, 20, 24), " \xC0\xC4\xC4\xC4");
    EXPECT_EQ(textAt(screen, 11, 25, 12), " ESC to end ");
    EXPECT_TRUE(spanHasAttr(screen, 11, 42, 43, ShadowedBlue));
    EXPECT_TRUE(spanHasAttr(screen, 12, 42, 43, ShadowedBlue));
    EXPECT_TRUE(spanHasAttr(screen, 12, 22, 41, ShadowedBlue));
    EXPECT_TRUE(spanHasAttr(screen, 10, 42, 43, BlueOnBlue));
    EXPECT_TRUE(spanHasAttr(screen, 13, 20, 43, BlueOnBlue));
}

TEST_F(FramedWindowTest, ShadowKeepsTheCharactersUnderIt) {
    // Red on cyan, bright white on magenta and yellow on blue text where the shadow falls.
    screen.setColours(Colour::Red, Colour::Cyan);
    screen.moveCursor(12, 14);
    screen.putText("red");
    screen.setColours(Colour::White, Colour::Magenta);
    // The cursor stands just behind the first word, so this lands on columns 17 to 21.
    screen.putText("white");
    screen.setColours(Colour::Yellow, Colour::Blue);
    screen.moveCursor(8, 42);
    screen.putText("Y");

    // The window covers rows 5 to 11 and columns 10 to 41, so its shadow takes row 12 from column
    // 12 on, and columns 42 and 43 from row 6 on.
    drawFramedWindow(screen, 5, 7, 10, 30, Colour::Grey, Colour::Magenta, BorderStyle::Double);

    EXPECT_EQ(rowText(screen, 12, 14, 21), "redwhite");
    // Only the foreground survives, on black and darkened: red stays 4, white goes from 15 to 7
    // and yellow from 14 to 6.
    EXPECT_TRUE(spanHasAttr(screen, 12, 14, 16, 0x04));
    EXPECT_TRUE(spanHasAttr(screen, 12, 17, 21, 0x07));
    EXPECT_EQ(textAt(screen, 8, 42, 1), "Y");
    EXPECT_EQ(attrAt(screen, 8, 42), 0x06);
}

TEST_F(FramedWindowTest, ShadowOnAnEarlierShadowChangesNothing) {
    screen.setColours(Colour::Yellow, Colour::Blue);
    screen.moveCursor(9, 15);
    screen.putText("Y");
    drawFramedWindow(screen, 3, 6, 2, 20, Colour::Blue, Colour::Cyan, BorderStyle::Single);
    // Asserted, since the comparison below means nothing unless the first shadow fell here.
    ASSERT_EQ(attrAt(screen, 9, 15), 0x06);
    // A copy to compare with, taken before the second window is drawn.
    const TextScreen once = screen;
    // The second window's bottom shadow, row 9 from column 14, falls on the first one's.
    drawFramedWindow(screen, 2, 7, 12, 20, Colour::Blue, Colour::Cyan, BorderStyle::Single);
    // Columns 4 to 25 are the first shadow's part of the row, of which 14 to 25 are shadowed
    // twice; columns 26 to 35 lie under the second shadow only.
    for (int column = 4; column <= 25; ++column) {
        EXPECT_EQ(screen.cell(9, column), once.cell(9, column)) << "column " << column;
    }
    EXPECT_TRUE(spanHasAttr(screen, 9, 26, 35, ShadowedBlue));
}

// An attribute is 16 times the background plus the foreground, with 128 added for blinking: 30 is
// yellow, 14, on blue, 1. The colour is the foreground the shadow uses on black.
struct ShadeCase {
    int attribute, colour;
};

class ShadowColourTest : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(ShadowColourTest, DarkensOnBlack) {
    EXPECT_EQ(shadowColour(GetParam().attribute), GetParam().colour)
        << "attribute " << GetParam().attribute;
}

// Foregrounds 9 to 15 lose 8, so 95, which is 5 * 16 + 15, gives 7, while dark grey, 8, is kept on
// black. A blink is carried as 16 in the result: 153 is 128 + 16 + 9 and gives 16 + 1.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ShadowColourTest,
    ::testing::Values(
        // Black and dark grey on black, and earlier shadows, pass unchanged.
        ShadeCase{0, 0}, ShadeCase{1, 1}, ShadeCase{7, 7}, ShadeCase{8, 8},
        // Bright foregrounds on black darken.
        ShadeCase{9, 1}, ShadeCase{14, 6}, ShadeCase{15, 7},
        // Background blue: the blank of the main screen keeps its blue foreground, which on a
        // blank shows black.
        ShadeCase{17, 1}, ShadeCase{16, 0}, ShadeCase{30, 6}, ShadeCase{31, 7},
        // Backgrounds 2 to 7.
        ShadeCase{52, 4}, ShadeCase{95, 7}, ShadeCase{94, 6}, ShadeCase{112, 0}, ShadeCase{119, 7},
        ShadeCase{127, 7},
        // Blinking on blue stays blinking, bright ones darkened.
        ShadeCase{144, 16}, ShadeCase{152, 24}, ShadeCase{153, 17}, ShadeCase{159, 23},
        // Blinking on black or on 2 to 7 is no colour the console takes; it passes as it is.
        ShadeCase{128, 128}, ShadeCase{143, 143}, ShadeCase{240, 240}),
    testing::namedBy([](const ShadeCase& c) {
        return "attribute " + std::to_string(c.attribute);
    }));

TEST_F(FramedWindowTest, ShadowOverARefusedColourKeepsThePreviousShadowColour) {
    // Blinking black on grey (240) is no foreground the console takes.
    screen.setColours(Colour::White, Colour::Blue);
    screen.moveCursor(4, 24);
    screen.putText("W");
    screen.setColours(Colour::Black, Colour::Grey, Blink::On);
    screen.putText("_");
    // Columns 24 and 25 of the shadow meet the W first. Its attribute 31 sets colour 7, the 240
    // next to it is refused, and so the underscore takes 7 as well. The result rests on the cells
    // of a row being shadowed from left to right.
    drawFramedWindow(screen, 2, 4, 2, 20, Colour::Blue, Colour::Cyan, BorderStyle::Single);
    EXPECT_EQ(attrAt(screen, 4, 24), 0x07);
    EXPECT_EQ(attrAt(screen, 4, 25), 0x07);
    EXPECT_EQ(textAt(screen, 4, 24, 2), "W_");
}

}  // namespace
}  // namespace mensurator
