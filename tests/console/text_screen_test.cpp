/*
 * Drives a TextScreen through single operations and reads back its cells, attributes, cursor, bell
 * count and change counter. The parameterised suites start from markedScreen, whose lettered rows
 * show where a cell came from, and take their steps and expected results from tables. On bad
 * arguments the operations raise a Fault and the observers cell and page throw std::out_of_range.
 * Tests that must go on after a Fault wrap the call in oneStep, while the InvalidArgument suite
 * catches it and compares the state before and after. The last test sends random operations to one
 * screen and checks its invariants after each step.
 */
#include "console/text_screen.hpp"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/fault.hpp"
#include "support/case_names.hpp"
#include "support/screen_text.hpp"

namespace mensurator {
namespace {

using namespace std::string_literals;
using testing::attrAt;
using testing::rowText;
using testing::screenDump;

// The colours every case writes in (yellow on blue), so cells written or blanked by the case
// stand out from the marked screen around them.
constexpr int CaseForeground = 14;
constexpr int CaseBackground = 1;
// The attribute byte holds the background in the high four bits and the foreground in the low
// four: 1 * 16 + 14 = 0x1E. It must be changed together with the two colours above.
constexpr std::uint8_t CaseAttr = 0x1E;
// A stored attribute is a byte from 0 to 255, so -1 can stand for "do not check" without hiding a
// real value.
constexpr int AnyAttr = -1;

// Row r holds 80 copies of the letter 'A' + r - 1 in grey on black, so each spot check
// shows which row a cell came from after a scroll.
void markEveryRow(TextScreen& screen) {
    // Eighty characters from column 1 leave the cursor in column 81 of the same row, and the next
    // moveCursor ends that state. No line end is made, so filling row 25 does not scroll the rows
    // marked before it.
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        screen.moveCursor(row, 1);
        screen.putText(std::string(80, static_cast<char>('A' + row - 1)));
    }
}

TextScreen markedScreen() {
    TextScreen screen;
    markEveryRow(screen);
    // The colours change only after the marking, so the marks keep attribute 7 while later writes
    // and blanks get CaseAttr.
    screen.setColours(CaseForeground, CaseBackground);
    return screen;
}

// ---------------------------------------------------------------------------------------------
// Text flow: where a write starts, where the cursor ends, when rows 1-24 scroll.

enum class Write { Text, Line, Formatted };

// One expected cell after the write. With attr left out only the character is compared, which is
// enough where the letter alone tells whether the cell was moved, overwritten or left.
struct Spot {
    int row;
    int column;
    char ch;
    int attr = AnyAttr;
};

// One write and its expected result. The cursor goes to (row, column), before is written, then
// text is written in the way that write names; spots, the end position and the bells are checked
// afterwards.
struct FlowCase {
    const char* name;
    // Start place for moveCursor, which refuses column 81. A case that needs the full-row state
    // therefore starts in column 1 and puts eighty characters in before.
    int row;
    int column;
    std::string before;  // written with putText after the cursor was placed
    Write write;
    // A std::string, so that it can carry code 0. Such a case needs the s suffix on its literal,
    // because a plain literal would end at the first zero byte.
    std::string text;
    std::vector<Spot> spots;
    int endRow;
    // May be 81: the row is full and the cursor waits behind column 80 until the next character,
    // line end or moveCursor.
    int endColumn;
    std::uint64_t bells = 0;
};

// The three writes differ in two rules. putText and putLine first check whether the text fits in
// the rest of the row, which putFormatted skips; putLine and putFormatted end the line afterwards,
// which putText does not.
void perform(TextScreen& screen, Write write, const std::string& text) {
    switch (write) {
        case Write::Text:
            screen.putText(text);
            break;
        case Write::Line:
            screen.putLine(text);
            break;
        case Write::Formatted:
            screen.putFormatted(text);
            break;
    }
}

// These strings must stay above FlowCases, which copies them at start-up: objects of one source
// file are initialised in the order of their definitions.
const std::string Eighty(80, 'x');
const std::string EightyBlanks(80, ' ');
// Ten characters, so column 71 is the last start that fits: 71 + 10 - 1 = 80.
const std::string Digits = "0123456789";

// The fit check moves a text to the next row if it would pass column 80, unless it starts in
// column 1. Ten digits from column 75 would end in 84, so they start at (11,1) and leave the
// cursor at (11,11). A text of 256 from column 5 also starts on row 11; 256 = 3 * 80 + 16, so it
// ends at (14,16). Formatted text is split instead: from column 75, six digits fill row 10, four
// go to row 11, and the line end leads to (12,1). A line end in column 81 moves down one row, not
// two.
const FlowCase FlowCases[] = {
    // Full rows and column 81.
    {"EightyCharsFromColumnOneReachColumn81",
     10,
     1,
     "",
     Write::Text,
     Eighty,
     {{10, 1, 'x', CaseAttr}, {10, 80, 'x', CaseAttr}, {11, 1, 'K'}},
     10,
     81},
    {"CharAfterFullRowGoesToNextRow",
     10,
     1,
     Eighty,
     Write::Text,
     "y",
     {{11, 1, 'y', CaseAttr}, {11, 2, 'K'}, {10, 80, 'x'}},
     11,
     2},
    {"EmptyTextAtColumn81KeepsTheFullRowState",
     10,
     1,
     Eighty,
     Write::Text,
     "",
     {{11, 1, 'K'}},
     10,
     81},
    {"LineAfterFullRowIsOneLineEnd",
     10,
     71,
     "",
     Write::Line,
     Digits,
     {{10, 80, '9'}, {11, 1, 'K'}},
     11,
     1},

    // Row 25 never scrolls; a line end on rows 24 or 25 scrolls rows 1-24.
    {"EightyBlanksOnRow25DoNotScroll",
     25,
     1,
     "",
     Write::Text,
     EightyBlanks,
     {{25, 1, ' ', CaseAttr}, {25, 80, ' ', CaseAttr}, {1, 1, 'A'}, {24, 1, 'X'}},
     25,
     81},
    {"LineOfEightyBlanksOnRow25ScrollsRowsAboveOnly",
     25,
     1,
     "",
     Write::Line,
     EightyBlanks,
     {{1, 1, 'B'},
      {23, 80, 'X'},
      {24, 1, ' ', CaseAttr},
      {24, 80, ' ', CaseAttr},
      {25, 1, ' ', CaseAttr},
      {25, 80, ' ', CaseAttr}},
     24,
     1},
    {"LineOnRow24ScrollsAndBlanksRow24InCurrentColours",
     24,
     1,
     "",
     Write::Line,
     "hi",
     {{1, 1, 'B'},
      {23, 1, 'h'},
      {23, 2, 'i'},
      {23, 3, 'X'},
      {24, 1, ' ', CaseAttr},
      {24, 80, ' ', CaseAttr},
      {25, 1, 'Y'}},
     24,
     1},
    {"LineOnRow23MovesDownWithoutScrolling",
     23,
     1,
     "",
     Write::Line,
     "hi",
     {{1, 1, 'A'}, {23, 1, 'h'}, {24, 1, 'X'}},
     24,
     1},
    {"CharAfterFullRow25ScrollsAndGoesToRow24",
     25,
     1,
     Eighty,
     Write::Text,
     "y",
     {{1, 1, 'B'},
      {23, 1, 'X'},
      {24, 1, 'y', CaseAttr},
      {24, 2, ' ', CaseAttr},
      {25, 1, 'x'},
      {25, 80, 'x'}},
     24,
     2},

    // The fit check.
    {"TextThatDoesNotFitStartsOnNextRow",
     10,
     75,
     "",
     Write::Text,
     Digits,
     {{10, 75, 'J'}, {11, 1, '0'}, {11, 10, '9'}, {11, 11, 'K'}},
     11,
     11},
    {"TextEndingInColumn80WritesInPlace",
     10,
     71,
     "",
     Write::Text,
     Digits,
     {{10, 70, 'J'}, {10, 71, '0'}, {10, 80, '9'}, {11, 1, 'K'}},
     10,
     81},
    {"TextThatDoesNotFitOnRow25ScrollsFirst",
     25,
     75,
     "",
     Write::Text,
     Digits,
     {{1, 1, 'B'}, {24, 1, '0'}, {24, 10, '9'}, {25, 75, 'Y'}},
     24,
     11},
    {"TextLongerThanARowFromColumnOneWritesInPlace",
     10,
     1,
     "",
     Write::Text,
     std::string(81, 'x'),
     {{10, 1, 'x'}, {11, 1, 'x'}, {11, 2, 'K'}},
     11,
     2},
    {"TextOf256FromColumnFiveStartsOnNextRow",
     10,
     5,
     "",
     Write::Text,
     std::string(256, 'x'),
     {{10, 5, 'J'}, {11, 1, 'x'}, {14, 16, 'x'}, {14, 17, 'N'}},
     14,
     17},
    {"TextOf256FromColumnOneWritesInPlace",
     10,
     1,
     "",
     Write::Text,
     std::string(256, 'x'),
     {{10, 1, 'x'}, {13, 16, 'x'}, {13, 17, 'M'}},
     13,
     17},
    {"EmptyTextChangesNothing", 10, 5, "", Write::Text, "", {{10, 5, 'J'}}, 10, 5},
    {"EmptyLineOnlyMakesALineEnd", 10, 5, "", Write::Line, "", {{10, 5, 'J'}, {11, 1, 'K'}}, 11, 1},

    // A formatted number starts at the cursor whatever fits, then ends the line.
    {"FormattedSkipsTheFitCheck",
     10,
     75,
     "",
     Write::Formatted,
     Digits,
     {{10, 74, 'J'}, {10, 75, '0'}, {10, 80, '5'}, {11, 1, '6'}, {11, 4, '9'}, {11, 5, 'K'}},
     12,
     1},
    {"FormattedEndingInColumn80IsOneLineEnd",
     10,
     71,
     "",
     Write::Formatted,
     Digits,
     {{10, 80, '9'}, {11, 1, 'K'}},
     11,
     1},
    {"EmptyFormattedOnlyMakesALineEnd", 10, 5, "", Write::Formatted, "", {{10, 5, 'J'}}, 11, 1},
    {"FormattedRunLongerThanTheRowGoesOnAtColumnOne",
     10,
     71,
     "",
     Write::Formatted,
     "ABCDEFGHIJKLMNOPQRST",
     {{10, 80, 'J', CaseAttr}, {11, 1, 'K', CaseAttr}, {11, 10, 'T'}, {11, 11, 'K', 7}},
     12,
     1},

    // Control characters.
    {"BellSoundsAndWritesNothing", 10, 5, "", Write::Text, "\a", {{10, 5, 'J'}}, 10, 5, 1},
    {"TabFromColumnThreeGoesToColumnNine",
     10,
     3,
     "",
     Write::Text,
     "\tz",
     {{10, 2, 'J'}, {10, 3, ' ', CaseAttr}, {10, 8, ' ', CaseAttr}, {10, 9, 'z'}},
     10,
     10},
    {"TabOnATabStopWritesEightBlanks",
     10,
     9,
     "",
     Write::Text,
     "\t",
     {{10, 9, ' ', CaseAttr}, {10, 16, ' ', CaseAttr}, {10, 17, 'J'}},
     10,
     17},
    {"TabInColumn80FillsTheRow", 10, 80, "", Write::Text, "\t", {{10, 80, ' ', CaseAttr}}, 10, 81},
    {"LineFeedIsALineEnd", 10, 5, "", Write::Text, "a\nb", {{10, 5, 'a'}, {11, 1, 'b'}}, 11, 2},
    {"CarriageReturnIsALineEnd",
     10,
     5,
     "",
     Write::Text,
     "a\rb",
     {{10, 5, 'a'}, {11, 1, 'b'}},
     11,
     2},
    {"LineFeedOnRow25Scrolls",
     25,
     5,
     "",
     Write::Text,
     "\n",
     {{1, 1, 'B'}, {24, 1, ' ', CaseAttr}, {25, 5, 'Y'}},
     24,
     1},
    {"HomeGoesToRowOneColumnOne",
     10,
     5,
     "",
     Write::Text,
     "\x0b"s + "z",
     {{1, 1, 'z'}, {1, 2, 'A'}, {10, 5, 'J'}},
     1,
     2},
    {"FormFeedBlanksRowsOneTo24",
     10,
     5,
     "",
     Write::Text,
     "\x0c"s + "z",
     {{1, 1, 'z'}, {1, 2, ' ', CaseAttr}, {24, 80, ' ', CaseAttr}, {25, 1, 'Y'}},
     1,
     2},
    {"RightMovesOneColumn", 10, 5, "", Write::Text, "\x1c", {{10, 5, 'J'}}, 10, 6},
    {"RightInColumn80GoesToNextRow", 10, 80, "", Write::Text, "\x1c", {}, 11, 1},
    {"RightInColumn80OfRow24Stays", 24, 80, "", Write::Text, "\x1c", {{1, 1, 'A'}}, 24, 80},
    {"RightInColumn80OfRow25Stays", 25, 80, "", Write::Text, "\x1c", {}, 25, 80},
    {"LeftMovesOneColumn", 10, 5, "", Write::Text, "\x1d", {}, 10, 4},
    {"LeftInColumnOneGoesToRowAbove", 10, 1, "", Write::Text, "\x1d", {}, 9, 80},
    {"LeftInColumnOneOfRowOneStays", 1, 1, "", Write::Text, "\x1d", {}, 1, 1},
    {"LeftInColumnOneOfRow25Stays", 25, 1, "", Write::Text, "\x1d", {}, 25, 1},
    {"UpMovesOneRow", 10, 5, "", Write::Text, "\x1e", {}, 9, 5},
    {"UpOnRowOneStays", 1, 5, "", Write::Text, "\x1e", {}, 1, 5},
    {"UpOnRow25Stays", 25, 5, "", Write::Text, "\x1e", {}, 25, 5},
    {"DownMovesOneRow", 23, 5, "", Write::Text, "\x1f", {}, 24, 5},
    {"DownOnRow24Stays", 24, 5, "", Write::Text, "\x1f", {{1, 1, 'A'}}, 24, 5},
    {"DownOnRow25Stays", 25, 5, "", Write::Text, "\x1f", {}, 25, 5},
    {"ControlCharInColumn81FirstEndsTheLine", 10, 1, Eighty, Write::Text, "\x1e", {}, 10, 1},
    {"OtherLowCodesAreGlyphs",
     10,
     5,
     "",
     Write::Text,
     "\0\x08\x18\x1b\x01"s,
     {{10, 5, '\0', CaseAttr}, {10, 6, '\x08'}, {10, 7, '\x18'}, {10, 8, '\x1b'}, {10, 9, '\x01'}},
     10,
     10},
    {"GlyphsGoOnAfterAControlCodeInsideARun",
     10,
     5,
     "",
     Write::Text,
     "abcde\x1d"
     "fghijklmno",
     {{10, 8, 'd'}, {10, 9, 'f'}, {10, 18, 'o', CaseAttr}, {10, 19, 'J', 7}},
     10,
     19},
    {"ControlCodeAfterAWholeWordOfGlyphsActs",
     10,
     1,
     "",
     Write::Text,
     "abcdefghij\tklmnop",
     {{10, 10, 'j'},
      {10, 11, ' ', CaseAttr},
      {10, 16, ' ', CaseAttr},
      {10, 17, 'k'},
      {10, 22, 'p'}},
     10,
     23},
    {"LowAndHighGlyphCodesInALongRunAreGlyphs",
     10,
     5,
     "",
     Write::Text,
     "\x01\x02\x03\x04\x05\x06\x08\x0e\xff\x80\x1b!",
     {{10, 5, '\x01'}, {10, 11, '\x08'}, {10, 12, '\x0e'}, {10, 13, '\xff'}, {10, 16, '!'}},
     10,
     17},
    {"HighCodesAreGlyphs",
     10,
     5,
     "",
     Write::Text,
     "\xc4\xff",
     {{10, 5, '\xc4'}, {10, 6, '\xff'}},
     10,
     7},
};

// The leading :: is needed for GoogleTest's own namespace. Inside mensurator a plain testing::
// finds mensurator::testing, where the helpers such as attrAt live.
class TextFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(TextFlow, WritesWhereTheFlowRulesSay) {
    const FlowCase& c = GetParam();
    TextScreen screen = markedScreen();
    screen.moveCursor(c.row, c.column);
    // For an empty before this changes nothing, even when the start is column 80 or row 25, so the
    // case still begins exactly at its start place.
    screen.putText(c.before);

    perform(screen, c.write, c.text);

    for (const Spot& spot : c.spots) {
        SCOPED_TRACE("cell " + std::to_string(spot.row) + "," + std::to_string(spot.column));
        // Both sides are compared as unsigned bytes. Where char is signed, a glyph such as '\xff'
        // would otherwise be -1 on one side and 255 on the other.
        EXPECT_EQ(screen.cell(spot.row, spot.column).ch, static_cast<std::uint8_t>(spot.ch))
            << screenDump(screen);
        // Checked only where the case names an attribute. CaseAttr shows a cell was written or
        // blanked by the case, 7 that it still carries its mark.
        if (spot.attr != AnyAttr) {
            EXPECT_EQ(attrAt(screen, spot.row, spot.column), spot.attr);
        }
    }
    EXPECT_EQ(screen.cursorRow(), c.endRow);
    EXPECT_EQ(screen.cursorColumn(), c.endColumn);
    // The marking and the before texts contain no bell character, so the count comes from the
    // write under test alone.
    EXPECT_EQ(screen.bellCount(), c.bells);
}

// GoogleTest builds each test's name from the case name, so the names in a table must be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TextFlow, ::testing::ValuesIn(FlowCases), testing::NameOfCase{});

TEST(TextScreen, MoveCursorEndsTheFullRowState) {
    TextScreen screen = markedScreen();
    screen.moveCursor(10, 1);
    screen.putText(Eighty);
    // Back to the start of the row just filled. If the full-row state outlived the move, the next
    // character would first end the line and land on row 11, over the K marks.
    screen.moveCursor(10, 1);
    screen.putText("y");
    // Columns 1 to 2: the y replaced the first x, and the second x is still there.
    EXPECT_EQ(rowText(screen, 10, 1, 2), "yx");
    EXPECT_EQ(rowText(screen, 11), std::string(80, 'K'));
    EXPECT_EQ(screen.cursorColumn(), 2);
}

TEST(TextScreen, StartsBlankInGreyOnBlackWithTheCursorHome) {
    const TextScreen screen;
    EXPECT_EQ(rowText(screen, 1), std::string(80, ' '));
    // The far corner is read to show that the starting colours reach the last cell: grey 7 on
    // black 0 gives 7.
    EXPECT_EQ(attrAt(screen, 25, 80), 7);
    EXPECT_EQ(screen.attribute(), 7);
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

// ---------------------------------------------------------------------------------------------
// Colours, reading cells, pages, clearing.

TEST(TextScreen, BlinkingForegroundAndWideBackgroundMakeTheAttribute) {
    TextScreen screen;
    // 20 is red 4 plus 16 for blink. Only three bits of the background have room beside the blink
    // bit, so 9 counts as 1 there: 0x80 + 0x10 + 0x04 = 148. The getters below still return 20 and
    // 9 as they were given.
    screen.setColours(20, 9);
    EXPECT_EQ(screen.attribute(), 148);
    EXPECT_EQ(screen.foreground(), 20);
    EXPECT_EQ(screen.background(), 9);
    screen.putText("r");
    EXPECT_EQ(screen.readCellAttr(1, 1), 148);
}

TEST(TextScreen, RefusedColoursLeaveTheNextTextInThePreviousColoursAndPlace) {
    TextScreen screen;
    screen.setColours(14, 5);
    screen.moveCursor(10, 5);
    // Foregrounds end at 31 and rows at 25, so both calls fault. oneStep keeps each fault from
    // ending the test, and the z then shows which place and colours are in force.
    oneStep([&] { screen.setColours(32, 0); });
    oneStep([&] { screen.moveCursor(26, 1); });
    screen.putText("z");
    EXPECT_EQ(screen.readCellChar(10, 5), 'z');
    EXPECT_EQ(screen.readCellAttr(10, 5), 94);  // yellow on magenta
}

TEST(TextScreen, ReadingACellGivesCodeZeroAsBlankAndLeavesTheCursor) {
    TextScreen screen;
    screen.moveCursor(3, 4);
    // The s suffix keeps the zero byte, so two glyphs are written, in columns 4 and 5, and the
    // cursor ends in column 6.
    screen.putText("\0A"s);
    // The two ways of reading differ for code 0: readCellChar turns it into a blank, 32, while
    // cell gives the code as stored.
    EXPECT_EQ(screen.readCellChar(3, 4), 32);
    EXPECT_EQ(screen.cell(3, 4).ch, 0);
    EXPECT_EQ(screen.readCellChar(3, 5), 'A');
    EXPECT_EQ(screen.readCellChar(25, 80), ' ');
    EXPECT_EQ(screen.cursorRow(), 3);
    EXPECT_EQ(screen.cursorColumn(), 6);
}

TEST(TextScreen, CopyPageSavesAndRestoresCellsButNotCursorOrColours) {
    TextScreen screen = markedScreen();
    screen.moveCursor(5, 6);
    // Page 2 is the saved copy. The clear, the new colours and the move that follow make the
    // present state differ from that at the time of saving, so the copy back shows which parts it
    // restores.
    screen.copyPage(0, 2);
    screen.clearScreen();
    screen.setColours(3, 4);
    screen.moveCursor(7, 8);

    screen.copyPage(2, 0);

    EXPECT_EQ(rowText(screen, 1), std::string(80, 'A'));
    EXPECT_EQ(rowText(screen, 25), std::string(80, 'Y'));
    EXPECT_EQ(attrAt(screen, 25, 80), 7);
    // Still the place set just before the copy back, not (5,6) from the time of saving: a page
    // holds cells, and the cursor and colours belong to the screen.
    EXPECT_EQ(screen.cursorRow(), 7);
    EXPECT_EQ(screen.cursorColumn(), 8);
    EXPECT_EQ(screen.attribute(), attributeOf(3, 4));
    EXPECT_EQ(screen.page(2), screen.page(0));
}

TEST(TextScreen, ClearScreenBlanksAllRowsInTheCurrentAttributeAndHomesTheCursor) {
    TextScreen screen = markedScreen();
    screen.moveCursor(12, 40);
    screen.clearScreen();
    // Row 25 is included. That sets clearScreen apart from a form feed, which blanks rows 1 to 24
    // and leaves row 25 alone.
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        EXPECT_EQ(rowText(screen, row), std::string(80, ' ')) << "row " << row;
        EXPECT_TRUE(testing::spanHasAttr(screen, row, 1, 80, CaseAttr)) << "row " << row;
    }
    EXPECT_EQ(screen.cursorRow(), 1);
    EXPECT_EQ(screen.cursorColumn(), 1);
}

TEST(TextScreen, ObserversRefuseCellsAndPagesThatDoNotExist) {
    const TextScreen screen;
    EXPECT_THROW(static_cast<void>(screen.cell(0, 1)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(screen.cell(1, 81)), std::out_of_range);
    // Pages are numbered 0 to 7, so 8 and -1 are the first numbers outside at either end.
    EXPECT_THROW(static_cast<void>(screen.page(8)), std::out_of_range);
    EXPECT_THROW(static_cast<void>(screen.page(-1)), std::out_of_range);
}

// ---------------------------------------------------------------------------------------------
// Window scrolling, over the info panel's rectangle.

constexpr int Top = 4, Left = 5, Bottom = 21, Right = 49;

TEST(TextScreen, ScrollWindowUpMovesTheRectangleAndBlanksItsBottomRow) {
    TextScreen screen = markedScreen();
    screen.moveCursor(2, 3);
    // Rows 5 to 21 of the rectangle move to rows 4 to 20, and row 21 is blanked in the colours
    // passed here, not in the screen's current ones.
    screen.scrollWindowUp(Top, Left, Bottom, Right, 1, 4, 3);

    // Columns 5 to 49 now show row 5, while the cells on both sides keep their D: 4 + 45 + 31 =
    // 80.
    EXPECT_EQ(rowText(screen, 4),
              std::string(4, 'D') + std::string(45, 'E') + std::string(31, 'D'));
    EXPECT_EQ(rowText(screen, 20, Left, Right), std::string(45, 'U'));
    EXPECT_EQ(rowText(screen, 21, Left, Right), std::string(45, ' '));
    EXPECT_TRUE(testing::spanHasAttr(screen, 21, Left, Right, 0x34));  // red on cyan
    // The columns just outside the rectangle keep the mark of row 21, and rows 3 and 22 below are
    // the neighbours above and beneath it.
    EXPECT_EQ(screen.readCellChar(21, Left - 1), 'U');
    EXPECT_EQ(screen.readCellChar(21, Right + 1), 'U');
    EXPECT_EQ(rowText(screen, 3), std::string(80, 'C'));
    EXPECT_EQ(rowText(screen, 22), std::string(80, 'V'));
    EXPECT_EQ(screen.cursorRow(), 2);
    EXPECT_EQ(screen.cursorColumn(), 3);
    // The call's red on cyan was for the blank row alone; text written next still comes out in the
    // case colours.
    EXPECT_EQ(screen.attribute(), CaseAttr);
}

TEST(TextScreen, ScrollWindowDownMovesTheRectangleAndBlanksItsTopRow) {
    TextScreen screen = markedScreen();
    // The mirror image: rows 4 to 20 move to rows 5 to 21. Row 5 therefore shows D from row 4, and
    // row 21 shows T from row 20.
    screen.scrollWindowDown(Top, Left, Bottom, Right, 1, 4, 3);

    EXPECT_EQ(rowText(screen, 4, Left, Right), std::string(45, ' '));
    EXPECT_TRUE(testing::spanHasAttr(screen, 4, Left, Right, 0x34));
    EXPECT_EQ(rowText(screen, 5, Left, Right), std::string(45, 'D'));
    EXPECT_EQ(rowText(screen, 21, Left, Right), std::string(45, 'T'));
    EXPECT_EQ(rowText(screen, 22), std::string(80, 'V'));
}

struct BlankCase {
    const char* name;
    bool up;
    int lines;
    int foreground;
    int background;
    // The rectangle has 21 - 4 + 1 = 18 rows. A line count of 0 blanks them all, and so does a
    // count above 18.
    int blankRows;  // counted from the free edge
    std::uint8_t attr;
};

// A window blank packs its attribute differently from setColours. Background 9 is not cut to three
// bits, so 9 * 16 + 14 = 158, with its top bit falling on the blink bit. A blinking foreground
// sets the same bit: 20 on 1 gives 0x80 + 0x10 + 0x04 = 148.
const BlankCase BlankCases[] = {
    {"LinesZeroBlanksUp", true, 0, 4, 3, 18, 0x34},
    {"LinesZeroBlanksDown", false, 0, 4, 3, 18, 0x34},
    {"MoreLinesThanRowsBlanks", true, 100, 4, 3, 18, 0x34},
    {"TwoLinesUp", true, 2, 4, 3, 2, 0x34},
    // The background keeps all four bits here, reaching the blink bit.
    {"BackgroundNotReducedToThreeBits", true, 1, 14, 9, 1, 158},
    {"BlinkingForeground", false, 1, 20, 1, 1, 148},
};

class WindowBlank : public ::testing::TestWithParam<BlankCase> {};

TEST_P(WindowBlank, FreedRowsGetTheBlankAttribute) {
    const BlankCase& c = GetParam();
    TextScreen screen = markedScreen();
    if (c.up) {
        screen.scrollWindowUp(Top, Left, Bottom, Right, c.lines, c.foreground, c.background);
    } else {
        screen.scrollWindowDown(Top, Left, Bottom, Right, c.lines, c.foreground, c.background);
    }
    // i counts from the edge where rows come free: the bottom when scrolling up, the top when
    // scrolling down. For two lines up, i = 0 and 1 are rows 21 and 20 and must be blank; row 19,
    // at i = 2, must hold a letter.
    for (int i = 0; i < Bottom - Top + 1; ++i) {
        const int row = c.up ? Bottom - i : Top + i;
        const bool blank = i < c.blankRows;
        SCOPED_TRACE("row " + std::to_string(row));
        // One column is enough to tell the two apart, because a row that was moved shows a mark
        // letter and never a blank. Freed rows then get their whole width checked for the
        // attribute.
        EXPECT_EQ(rowText(screen, row, Left, Left) == " ", blank);
        if (blank) {
            EXPECT_TRUE(testing::spanHasAttr(screen, row, Left, Right, c.attr));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowBlank, ::testing::ValuesIn(BlankCases),
                         testing::NameOfCase{});

// ---------------------------------------------------------------------------------------------
// Invalid arguments: a fault, and nothing changed.

struct FaultCase {
    const char* name;
    // Makes one call that must be refused. It gets the prepared screen by reference, so a change
    // made before the fault would show in the comparison.
    std::function<void(TextScreen&)> call;
};

// The values lie just outside each range and far beyond it, up to the limits of int. Column 81 is
// refused here although the cursor can stand there: that place is reached by filling a row, not by
// moveCursor. Copying a page onto itself is refused too, even for a page that exists.
const FaultCase FaultCases[] = {
    {"MoveCursorRowZero", [](TextScreen& s) { s.moveCursor(0, 1); }},
    {"MoveCursorRow26", [](TextScreen& s) { s.moveCursor(26, 1); }},
    {"MoveCursorRow256", [](TextScreen& s) { s.moveCursor(256, 1); }},
    {"MoveCursorRowNegative", [](TextScreen& s) { s.moveCursor(-1, 1); }},
    {"MoveCursorRowFarOut", [](TextScreen& s) { s.moveCursor(100000, 1); }},
    {"MoveCursorColumnZero", [](TextScreen& s) { s.moveCursor(1, 0); }},
    {"MoveCursorColumn81", [](TextScreen& s) { s.moveCursor(1, 81); }},
    {"MoveCursorColumn256", [](TextScreen& s) { s.moveCursor(1, 256); }},
    {"MoveCursorColumnNegative", [](TextScreen& s) { s.moveCursor(1, -1); }},
    {"MoveCursorColumnFarOut", [](TextScreen& s) { s.moveCursor(1, 100000); }},
    {"MoveCursorExtremes", [](TextScreen& s) { s.moveCursor(INT_MIN, INT_MAX); }},
    {"SetColoursForegroundNegative", [](TextScreen& s) { s.setColours(-1, 0); }},
    {"SetColoursForeground32", [](TextScreen& s) { s.setColours(32, 0); }},
    {"SetColoursBackground16", [](TextScreen& s) { s.setColours(0, 16); }},
    {"SetColoursBackgroundNegative", [](TextScreen& s) { s.setColours(0, -1); }},
    {"ReadCellCharRowZero", [](TextScreen& s) { static_cast<void>(s.readCellChar(0, 1)); }},
    {"ReadCellCharRow26", [](TextScreen& s) { static_cast<void>(s.readCellChar(26, 1)); }},
    {"ReadCellCharColumn81", [](TextScreen& s) { static_cast<void>(s.readCellChar(1, 81)); }},
    {"ReadCellCharFarOut",
     [](TextScreen& s) { static_cast<void>(s.readCellChar(-100000, 100000)); }},
    {"ReadCellAttrColumnZero", [](TextScreen& s) { static_cast<void>(s.readCellAttr(1, 0)); }},
    {"ReadCellAttrRow26", [](TextScreen& s) { static_cast<void>(s.readCellAttr(26, 80)); }},
    {"CopyPageSource8", [](TextScreen& s) { s.copyPage(8, 0); }},
    {"CopyPageTarget8", [](TextScreen& s) { s.copyPage(0, 8); }},
    {"CopyPageSourceNegative", [](TextScreen& s) { s.copyPage(-1, 0); }},
    {"CopyPageTargetNegative", [](TextScreen& s) { s.copyPage(2, -1); }},
    {"CopyPageZeroOntoItself", [](TextScreen& s) { s.copyPage(0, 0); }},
    {"CopyPageTwoOntoItself", [](TextScreen& s) { s.copyPage(2, 2); }},
    {"ScrollWindowOffTheScreen", [](TextScreen& s) { s.scrollWindowUp(0, 1, 5, 5, 1, 7, 0); }},
    {"ScrollWindowBelowTheScreen",
     [](TextScreen& s) { s.scrollWindowDown(1, 1, 26, 80, 1, 7, 0); }},
    {"ScrollWindowNegativeLines", [](TextScreen& s) { s.scrollWindowUp(1, 1, 5, 5, -1, 7, 0); }},
    {"ScrollWindowForeground32", [](TextScreen& s) { s.scrollWindowUp(1, 1, 5, 5, 1, 32, 0); }},
    {"ScrollWindowBackground16", [](TextScreen& s) { s.scrollWindowDown(1, 1, 5, 5, 1, 7, 16); }},
};

class InvalidArgument : public ::testing::TestWithParam<FaultCase> {};

TEST_P(InvalidArgument, RaisesIllegalFunctionCallAndChangesNothing) {
    TextScreen screen = markedScreen();
    // Page 2 keeps the marks while page 0 is cleared next, so the pages differ. If all were alike,
    // a copy made by mistake would leave no trace.
    screen.copyPage(0, 2);
    screen.clearScreen();
    screen.moveCursor(3, 1);
    screen.putText(Eighty);  // leaves the cursor in the full-row state
    std::array<TextScreen::Page, TextScreen::PageCount> pagesBefore;
    for (int page = 0; page < TextScreen::PageCount; ++page) {
        pagesBefore[static_cast<std::size_t>(page)] = screen.page(page);
    }
    // Taken after the preparation, which raises the counter itself. From here on the refused call
    // must leave it alone.
    const auto generationBefore = screen.generation();

    try {
        GetParam().call(screen);
        // Reached only when the call returns normally. An exception of another type is not caught
        // here, and GoogleTest reports it as a failure of the test.
        ADD_FAILURE() << "no fault raised";
    } catch (const Fault& fault) {
        EXPECT_EQ(static_cast<int>(fault.code()), 5);
    }

    for (int page = 0; page < TextScreen::PageCount; ++page) {
        EXPECT_EQ(screen.page(page), pagesBefore[static_cast<std::size_t>(page)]) << page;
    }
    EXPECT_EQ(screen.generation(), generationBefore);
    EXPECT_EQ(screen.cursorRow(), 3);
    // A refused moveCursor must not even end the full-row state, so the column is still 81 and not
    // 80 or 1.
    EXPECT_EQ(screen.cursorColumn(), 81);
    EXPECT_EQ(screen.foreground(), CaseForeground);
    EXPECT_EQ(screen.background(), CaseBackground);
    EXPECT_EQ(screen.attribute(), CaseAttr);
}

INSTANTIATE_TEST_SUITE_P(Cases, InvalidArgument, ::testing::ValuesIn(FaultCases),
                         testing::NameOfCase{});

// ---------------------------------------------------------------------------------------------
// The renderer's change counter.

TEST(TextScreen, GenerationGoesUpWithEveryChangeOfPageZero) {
    // Each change is made on a screen with an x at (1,1) and the cursor on it, and each one
    // overwrites, blanks or moves that x. The page copy does so by bringing in page 3, which was
    // not written to.
    const std::vector<std::pair<const char*, std::function<void(TextScreen&)>>> changes = {
        {"putText", [](TextScreen& s) { s.putText("a"); }},
        {"putLine scrolling",
         [](TextScreen& s) {
             s.moveCursor(25, 1);
             s.putLine("");
         }},
        {"putFormatted", [](TextScreen& s) { s.putFormatted("1"); }},
        {"form feed", [](TextScreen& s) { s.putText("\x0c"); }},
        {"clearScreen", [](TextScreen& s) { s.clearScreen(); }},
        {"scrollWindowUp", [](TextScreen& s) { s.scrollWindowUp(1, 1, 2, 2, 1, 7, 0); }},
        {"scrollWindowDown", [](TextScreen& s) { s.scrollWindowDown(1, 1, 2, 2, 1, 7, 0); }},
        {"copyPage to 0", [](TextScreen& s) { s.copyPage(3, 0); }},
    };
    for (const auto& [name, change] : changes) {
        TextScreen screen;
        // Without this x some of the changes, such as clearing, would find the page blank already.
        // The counter need not rise when no cell changes, so the expectation would not hold.
        screen.putText("x");
        screen.moveCursor(1, 1);
        const auto before = screen.generation();
        change(screen);
        EXPECT_GT(screen.generation(), before) << name;
    }
}

TEST(TextScreen, GenerationStaysWhenAWriteChangesNoCell) {
    TextScreen screen;
    screen.putText("MENU");
    // Page 2 now equals page 0, so copying it back below writes cells that already have these
    // values.
    screen.copyPage(0, 2);
    const auto before = screen.generation();
    screen.moveCursor(1, 1);
    screen.putText("MENU");
    screen.copyPage(2, 0);
    EXPECT_EQ(screen.generation(), before);
    screen.moveCursor(1, 1);
    // The character stays M but the attribute goes from 7 to 0x1F, and a new attribute alone
    // counts as a change of the cell.
    screen.setColours(15, 1);
    screen.putText("M");
    EXPECT_GT(screen.generation(), before) << "same character, new colours";
}

TEST(TextScreen, GenerationGoesUpWhenARewriteChangesOneCellOfTheRun) {
    struct OneCell {
        const char* name;
        int column;
        bool newColours;  // else a new character
    };
    // The run fills columns 71 to 80. The cases touch its start, its middle and its end, so a
    // comparison that skips either end of the run, or looks at characters alone, would be noticed.
    const OneCell cases[] = {
        {"first cell, new character", 71, false},
        {"middle cell, new colours", 75, true},
        {"cell in column 80, new colours", 80, true},
    };
    const std::string run = "0123456789";
    for (const OneCell& c : cases) {
        TextScreen screen;
        screen.moveCursor(1, 71);
        screen.putText(run);
        screen.moveCursor(1, c.column);
        if (c.newColours) {
            screen.setColours(15, 1);
            // The same character goes back in, so only the attribute changes: for column 75 this
            // is run[4], the '4'.
            screen.putText(std::string(1, run[static_cast<std::size_t>(c.column - 71)]));
            // The rewrite must use the run's first colours again. The touched cell is then the one
            // cell that differs from what is about to be written.
            screen.setColours(7, 0);
        } else {
            screen.putText("x");
        }
        const auto before = screen.generation();
        screen.moveCursor(1, 71);
        screen.putText(run);
        EXPECT_GT(screen.generation(), before) << c.name;
        // Index 70 of the row text is column 71, where the run starts.
        EXPECT_EQ(rowText(screen, 1).substr(70), run) << c.name;
        EXPECT_EQ(attrAt(screen, 1, c.column), 7) << c.name;
    }
}

// A long run written again where it stands is known to change nothing; each of these changes
// in between must make the rewrite store it afresh.
TEST(TextScreen, ALongRunWrittenAgainStandsWhateverHappenedInBetween) {
    // The run is 22 characters long and covers columns 3 to 24, so column 15 lies inside it. The
    // colour change is the one entry that leaves the cells alone: there the rewrite must store new
    // attributes under unchanged characters.
    const std::vector<std::pair<const char*, std::function<void(TextScreen&)>>> between = {
        {"one cell written over",
         [](TextScreen& s) {
             s.moveCursor(1, 15);
             s.putText("x");
         }},
        {"window scrolled through it",
         [](TextScreen& s) { s.scrollWindowUp(1, 1, 2, 80, 1, 7, 1); }},
        {"page copied onto page 0", [](TextScreen& s) { s.copyPage(3, 0); }},
        {"other colours for the rewrite", [](TextScreen& s) { s.setColours(14, 5); }},
        {"the screen cleared", [](TextScreen& s) { s.clearScreen(); }},
    };
    const std::string run = "Length   Area   Volume";
    for (const auto& [name, change] : between) {
        TextScreen screen;
        screen.moveCursor(1, 3);
        screen.putText(run);
        screen.moveCursor(1, 3);
        // The second write finds the run already in place, which sets up the state that the change
        // must then undo.
        screen.putText(run);
        change(screen);
        screen.moveCursor(1, 3);
        screen.putText(run);
        EXPECT_EQ(rowText(screen, 1).substr(2, run.size()), run) << name;
        // The first and last cells are compared with the colours now in force: 94 after the change
        // to yellow on magenta, 7 after the others.
        EXPECT_EQ(attrAt(screen, 1, 3), screen.attribute()) << name;
        EXPECT_EQ(attrAt(screen, 1, 2 + static_cast<int>(run.size())), screen.attribute()) << name;
        // 3 + 22 = 25. The cursor has to move past the run whether or not any cell had to be
        // stored.
        EXPECT_EQ(screen.cursorColumn(), 3 + static_cast<int>(run.size())) << name;
    }
}

// ---------------------------------------------------------------------------------------------
// Whatever the arguments, every operation either works or faults, and the state stays sane.
// Run under the sanitizers this also shows that no access leaves the arrays.

TEST(TextScreen, RandomOperationsWithWildArgumentsKeepTheStateValid) {
    // The seed is fixed, so a failure comes back when the test is run again.
    std::mt19937 rng(1998);
    // Holds the limits of int and the values at and next to the edges of rows, columns, pages and
    // a byte.
    const std::array<int, 16> wild = {INT_MIN, -100000, -32768, -1, 0,  1,   2,   7,
                                      24,      25,      26,     80, 81, 255, 256, INT_MAX};
    auto arg = [&] {
        // Half of the draws are wild, the others lie between -5 and 84, so many calls get valid
        // arguments and really change the screen. The cast comes before the subtraction because
        // rng() is unsigned and would wrap below zero.
        return rng() % 2 == 0 ? wild[rng() % wild.size()] : static_cast<int>(rng() % 90) - 5;
    };
    auto text = [&] {
        // Lengths run from 0 to 299, more than three rows, and the bytes take all 256 values, so
        // the control codes turn up among the glyphs.
        std::string t(rng() % 300, ' ');
        for (char& c : t) {
            c = static_cast<char>(rng() % 256);
        }
        return t;
    };
    TextScreen screen;
    for (int step = 0; step < 20000; ++step) {
        // Many of these calls fault. oneStep absorbs the fault, so the checks below also see the
        // state that a refused call leaves behind.
        oneStep([&] {
            switch (rng() % 10) {
                case 0:
                    screen.moveCursor(arg(), arg());
                    break;
                case 1:
                    screen.setColours(arg(), arg());
                    break;
                case 2:
                    screen.putText(text());
                    break;
                case 3:
                    screen.putLine(text());
                    break;
                case 4:
                    screen.putFormatted(text());
                    break;
                case 5:
                    // Adding the two results lets a single cast discard both; the reads matter
                    // here for what they access, not for their values.
                    static_cast<void>(screen.readCellChar(arg(), arg()) +
                                      screen.readCellAttr(arg(), arg()));
                    break;
                case 6:
                    screen.copyPage(arg(), arg());
                    break;
                case 7:
                    screen.scrollWindowUp(arg(), arg(), arg(), arg(), arg(), arg(), arg());
                    break;
                case 8:
                    screen.scrollWindowDown(arg(), arg(), arg(), arg(), arg(), arg(), arg());
                    break;
                // Takes both 8 and 9, so the screen is cleared about twice in ten steps and the
                // operations keep meeting a blank page.
                default:
                    screen.clearScreen();
                    break;
            }
        });
        // ASSERT ends the test at the first bad step. With EXPECT, one broken state could be
        // reported again for thousands of later steps.
        ASSERT_GE(screen.cursorRow(), 1);
        ASSERT_LE(screen.cursorRow(), 25);
        ASSERT_GE(screen.cursorColumn(), 1);
        // 81 is valid: it is the full-row state.
        ASSERT_LE(screen.cursorColumn(), 81);
        // Whatever was refused or carried out, the attribute must agree with the two colours; a
        // call that changed one without the other would show here.
        ASSERT_EQ(screen.attribute(), attributeOf(screen.foreground(), screen.background()));
    }
}

}  // namespace
}  // namespace mensurator
