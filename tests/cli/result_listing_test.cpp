// The command line's listing against the result window of the same conversion, typed into
// the whole program on the in-memory screen: the same rows, cell for cell.

#include "cli/result_listing.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/amount_check.hpp"
#include "cli/program_window.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {
namespace {

using mensurator::testing::ProgramRun;
using testing::convertInProgram;
using testing::windowRows;

struct Conversion {
    const char* what;
    EntryRef entry;
    // The text as typed: it goes unchanged both to the amount check and to the program's keyboard.
    const char* amount;
};

class ListingMatchesWindow : public ::testing::TestWithParam<Conversion> {};

TEST_P(ListingMatchesWindow, RowForRow) {
    const Conversion& conversion = GetParam();
    const CheckedAmount amount = checkAmount(conversion.entry, conversion.amount);
    // A refused amount has no listing to compare, so the test ends here and shows the refusal.
    ASSERT_TRUE(amount.accepted) << amount.refusal;
    const std::vector<std::string> listed =
        resultWindow(conversion.entry, amount.amountText, amount.amountValue).lines;
    // An empty listing would equal a window read as empty, and the test would pass without
    // comparing a row.
    ASSERT_FALSE(listed.empty());

    ProgramRun run;
    // False means that the program ended instead of waiting in the next amount field, so the
    // screen may not hold the results.
    EXPECT_TRUE(convertInProgram(run, conversion.entry, conversion.amount));
    // The listing is also passed to the reader of the screen, which needs the length of each row
    // to follow values that run over the right border. Comparing whole vectors checks the number
    // of rows too.
    EXPECT_EQ(listed, windowRows(run.screen, conversion.entry.category, listed)) << conversion.what;
}

// The amounts sit at the edges of what the fields and pictures hold: nothing typed, a lone point,
// fifteen digits, and values too wide for their column. 3888 is the longest numeral because
// MMMDCCCLXXXVIII takes 15 letters. 137438953472 is 2 to the power 37 and needs 38 binary digits.
INSTANTIATE_TEST_SUITE_P(
    EveryKindOfWindow, ListingMatchesWindow,
    ::testing::Values(
        Conversion{"twelve inches", {category::Length, 6}, "12"},
        Conversion{"a fathom's two directions", {category::Length, 9}, "1000"},
        Conversion{"the largest Length amount", {category::Length, 12}, "999999999999999"},
        Conversion{"an empty amount is 0", {category::Length, 1}, ""},
        Conversion{"a lone point", {category::Length, 1}, "."},
        Conversion{"square kilometres overflow the picture", {category::Area, 5}, "10"},
        Conversion{"an acre", {category::Area, 9}, "1"},
        Conversion{"the fullest list", {category::Volume, 11}, "1"},
        Conversion{"cubic feet", {category::Cubic, 6}, "2.5"},
        Conversion{"pounds", {category::Weight, 5}, "150"},
        Conversion{"a year", {category::Time, 6}, "1"},
        Conversion{"metre per hour", {category::Speed, 2}, "1000"},
        Conversion{"decimal", {category::Numbers, 1}, "255"},
        Conversion{"binary too large", {category::Numbers, 1}, "137438953472"},
        Conversion{"octal", {category::Numbers, 2}, "17"},
        Conversion{"binary with a point", {category::Numbers, 3}, "1.1"},
        Conversion{"hexadecimal in lower case", {category::Numbers, 4}, "ff"},
        Conversion{"hexadecimal of fifteen digits", {category::Numbers, 4}, "FFFFFFFFFFFFFFF"},
        Conversion{"US mpg", {category::Misc, 1}, "30"},
        Conversion{"km per litre to UK mpg", {category::Misc, 4}, "10"},
        Conversion{"Celsius", {category::Misc, 5}, "2.5"},
        Conversion{"Fahrenheit", {category::Misc, 6}, "0"},
        Conversion{"the longest numeral", {category::Misc, 7}, "3888"},
        Conversion{"zero in Roman numerals", {category::Misc, 7}, "0"},
        Conversion{"Roman numerals in lower case", {category::Misc, 8}, "mcmxcviii"},
        Conversion{"letters that form no numeral", {category::Misc, 8}, "IC"}));

// With no way to type the sign into the window, the listing is checked by itself. -40 is the same
// in both scales: -40 * 9 / 5 + 32 = -72 + 32 = -40.
TEST(ResultRows, NegativeTemperatureTheFieldCannotType) {
    const CheckedAmount amount = checkAmount({category::Misc, 5}, "-40");
    ASSERT_TRUE(amount.accepted);
    const std::vector<std::string> rows =
        resultWindow({category::Misc, 5}, amount.amountText, amount.amountValue).lines;
    ASSERT_EQ(rows.size(), 1u);
    // The label is 20 characters long, with the arrow as the single code page 437 byte \x1a: 7 for
    // Celsius, 3 for the arrow and its blanks, 10 for Fahrenheit.
    EXPECT_EQ(rows.front().substr(0, 20), "Celsius \x1a Fahrenheit");
    // The blank before the sign shows that the value begins there and is not the tail of a longer
    // one.
    EXPECT_TRUE(rows.front().ends_with(" -40")) << rows.front();
}

}  // namespace
}  // namespace mensurator::cli
