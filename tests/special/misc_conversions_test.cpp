/*
 * Runs six conversions in two ways: a table of entries and amounts goes through the screen, where
 * row 10 is read back with its label, blanks and colour, and direct calls compare the unrounded
 * doubles. The last test shows that a failing step leaves its part of the row blank and lets no
 * exception out.
 */
#include "special/misc_conversions.hpp"

#include <gtest/gtest.h>

#include <string>

#include "converter_fixture.hpp"
#include "runtime/fault.hpp"

namespace mensurator {
namespace {

using testing::rowText;
using testing::spanHasAttr;
using testing::textAt;
using testing::YellowOnMagenta;

const testing::EntryNames MiscNames = testing::miscNames();

class MiscConversionsTest : public testing::ConverterTest {
  protected:
    void convert(int entry, double amount) {
        // A fresh screen keeps the text of an earlier case from satisfying or spoiling the next
        // check.
        screen = TextScreen{};
        convertMisc(screen, Area, MiscNames, entry, "", amount);
    }
};

struct MiscCase {
    int entry;
    double amount;
    // The whole field from column 44: 19 characters for fuel economy, 17 for temperature.
    std::string field;
};

const MiscCase Cases[] = {
    {1, 30, "               12.8"},  // 12.754
    {2, 30, "               10.6"},  // 10.62
    {3, 10, "               23.5"},
    {4, 10, "               28.2"},
    {5, 0, "               32"},
    {5, 100, "              212"},  // 211.999995
    {5, 37, "               99"},   // 98.599998
    {5, 2.5, "               36"},  // 36.4999999: the factor lies just below 1.8
    {6, 32, "                0"},   // exactly 0
    {6, 0, "              -18"},    // -17.777792
    {6, 212, "              100"},  // 100.00008
    // An empty amount counts as 0.
    {1, 0, "                0.0"},
    {2, 0, "                0.0"},
    {3, 0, "                0.0"},
    {4, 0, "                0.0"},
};

TEST_F(MiscConversionsTest, ShowsTheLabelAndTheResultOnRow10) {
    for (const MiscCase& c : Cases) {
        // Entries count from 1 and the names from 0, hence the minus one.
        SCOPED_TRACE(std::string(MiscNames.at(static_cast<std::size_t>(c.entry - 1))) + " of " +
                     std::to_string(c.amount));
        convert(c.entry, c.amount);
        const std::string& label = MiscNames.at(static_cast<std::size_t>(c.entry - 1));
        EXPECT_EQ(textAt(screen, 10, 13, label.size()), label);
        // The first character stands in column 44, so 19 characters end in column 62 and 17 in
        // column 60.
        const int last = 43 + static_cast<int>(c.field.size());
        EXPECT_EQ(rowText(screen, 10, 44, last), c.field);
        EXPECT_EQ(rowText(screen, 10, last + 1), std::string(80 - last, ' '))
            << "no unit follows the number";
        EXPECT_TRUE(
            spanHasAttr(screen, 10, 13, 12 + static_cast<int>(label.size()), YellowOnMagenta));
        EXPECT_TRUE(spanHasAttr(screen, 10, 44, last, YellowOnMagenta));
    }
}

TEST_F(MiscConversionsTest, ResultsAreTheDoubleArithmeticOfTheWidenedConstants) {
    // Exact equality holds because the expression repeats the same double arithmetic: the factor
    // is the float nearest 1.8 widened to double, which gives 211.999995 and not 212.
    EXPECT_EQ(miscResult(5, 100), 100 * 1.7999999523162842 + 32);
    EXPECT_DOUBLE_EQ(miscResult(5, 2.5), 36.49999988079071);
    EXPECT_EQ(miscResult(6, 32), 0.0);
    EXPECT_EQ(miscResult(6, 0), -17.77779197692871);
    // Called directly, entry 7 throws; the next test shows that convertMisc lets no such exception
    // out.
    EXPECT_THROW(miscResult(7, 1), Fault);
}

// A fault stays inside the converter: the label or the result is dropped, nothing more.
TEST_F(MiscConversionsTest, FaultsDropOnlyTheirStep) {
    EXPECT_NO_THROW(convert(5, 1e308));  // beyond the double range once multiplied
    EXPECT_EQ(textAt(screen, 10, 13, 7), "Celsius");
    // 1e308 times nearly 1.8 passes the largest double, about 1.797e308, so columns 44 to 80 stay
    // blank below a label that was kept.
    EXPECT_EQ(rowText(screen, 10, 44), std::string(37, ' '));

    EXPECT_NO_THROW(convert(15, 1));  // no such slot: no label, no conversion
    EXPECT_EQ(rowText(screen, 10), std::string(80, ' '));
}

}  // namespace
}  // namespace mensurator
