/*
 * Checks two texts drawn straight onto the screen: the key hint on row 25 and the conversion title
 * on row 5. Characters and attributes are read back against a blue background, so a cell touched
 * by mistake shows. Both tests also look at the current colours afterwards, because these stay set
 * for whatever is drawn next.
 */
#include "ui/status_line.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/attributes.hpp"
#include "support/case_names.hpp"
#include "support/entry_names.hpp"
#include "support/screen_text.hpp"

namespace mensurator {
namespace {

using namespace testing::attributes;

using testing::rowText;
using testing::spanHasAttr;

class StatusLineTest : public ::testing::Test {
  protected:
    StatusLineTest() {
        screen.setColours(Colour::Blue, Colour::Blue);
        screen.clearScreen();
        // This text would move off row 1 if drawing the last line scrolled the screen.
        screen.moveCursor(1, 1);
        screen.putText("top row");
    }

    TextScreen screen;
};

TEST_F(StatusLineTest, RowShowsTheArrowHintOnGrey) {
    drawStatusLine(screen);

    EXPECT_EQ(rowText(screen, 25), "  Press \x1B\x18\x19\x1A to Select" + std::string(58, ' '));
    // The hint ends at column 22, its two leading blanks included, and the other 58 columns are
    // filled. Blanks outside the words are grey on grey, so the attributes tell the filling from
    // the hint.
    EXPECT_TRUE(spanHasAttr(screen, 25, 1, 2, GreyOnGrey));
    EXPECT_TRUE(spanHasAttr(screen, 25, 3, 22, BlackOnGrey));
    EXPECT_TRUE(spanHasAttr(screen, 25, 23, 80, GreyOnGrey));
    // Filling the last cell of the screen scrolled nothing.
    EXPECT_EQ(rowText(screen, 1, 1, 7), "top row");
    EXPECT_TRUE(spanHasAttr(screen, 24, 1, 80, BlueOnBlue));
    // Black on grey is what stays set, not the grey on grey of the filling.
    EXPECT_EQ(screen.foreground(), 0);
    EXPECT_EQ(screen.background(), 7);
}

struct TitleCase {
    const char* name;
    testing::EntryNames names;
    int entry;
    std::string title;
    int column;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }
};

class ConversionTitleTest : public StatusLineTest,
                            public ::testing::WithParamInterface<TitleCase> {};

// Centred over columns 11 to 68; the spare column of an odd span falls to the right.
TEST_P(ConversionTitleTest, TitleIsCentredOnRowFive) {
    const TitleCase& c = GetParam();

    // The entry number counts from 1, as in the lists, while the names are indexed from 0.
    drawConversionTitle(screen, c.names.at(static_cast<std::size_t>(c.entry - 1)));

    const int last = c.column + static_cast<int>(c.title.size()) - 1;
    EXPECT_EQ(rowText(screen, 5, c.column, last), c.title);
    EXPECT_TRUE(spanHasAttr(screen, 5, c.column, last, YellowOnMagenta));
    EXPECT_TRUE(spanHasAttr(screen, 5, 1, c.column - 1, BlueOnBlue));
    EXPECT_TRUE(spanHasAttr(screen, 5, last + 1, 80, BlueOnBlue));
    EXPECT_EQ(screen.foreground(), 14);
    EXPECT_EQ(screen.background(), 5);
}

// The 58 columns less the 18 characters of the Metre title leave 40, so it starts at 11 + 20 = 31.
// The Inch title is one shorter and leaves 41; the half is rounded down, so it starts at 31 too.
INSTANTIATE_TEST_SUITE_P(
    Entries, ConversionTitleTest,
    ::testing::Values(TitleCase{"Metre", testing::lengthNames(), 4, " Metre Conversion ", 31},
                      TitleCase{"Inch", testing::lengthNames(), 6, " Inch Conversion ", 31},
                      TitleCase{"Bushel", testing::volumeNames(), 14, " Bushel Conversion ", 30},
                      TitleCase{"EnglishToRoman", testing::miscNames(), 7,
                                " English Numbers \x1A Roman Conversion ", 22}),
    testing::NameOfCase{});

}  // namespace
}  // namespace mensurator
