/*
 * Drives the two Roman numeral entries of the miscellaneous converter on an in-memory screen and
 * reads the cells back. A case converts through one of the fixture's helpers, then compares row
 * 10, columns 52 to 67, and in some tests the colours and the legend. The screen keeps its content
 * between the cases of a loop unless the loop replaces it.
 */
#include "special/roman_numerals.hpp"

#include <gtest/gtest.h>

#include <string>

#include "converter_fixture.hpp"
#include "runtime/fault.hpp"
#include "special/misc_conversions.hpp"

namespace mensurator {
namespace {

using testing::rowText;
using testing::spanHasAttr;
using testing::textAt;
using testing::WhiteOnMagenta;
using testing::YellowOnMagenta;

class RomanNumeralsTest : public testing::ConverterTest {
  protected:
    void fromDecimal(double amount) {
        convertMisc(screen, Area, names, misc_entry::DecimalToRoman, "", amount);
    }
    void fromRoman(const std::string& text) {
        convertMisc(screen, Area, names, misc_entry::RomanToDecimal, text, 0);
    }

    const testing::EntryNames names = testing::miscNames();
    // The 16 columns of the result area, 52 to 67.
    std::string resultArea() const { return rowText(screen, 10, 52, 67); }
    // Pads the expected text to the full 16 columns, so leftovers to its right fail the
    // comparison: "XV" gets 14 blanks. The text may have at most 16 characters, or the unsigned
    // subtraction wraps.
    static std::string area(const std::string& text) {
        return text + std::string(16 - text.size(), ' ');
    }
};

TEST_F(RomanNumeralsTest, DecimalToRoman) {
    const struct {
        double amount;
        std::string numeral;
    } cases[] = {
        {1994, "MCMXCIV"},
        {3999, "MMMCMXCIX"},
        {3888, "MMMDCCCLXXXVIII"},  // 15 characters, the longest
        {0, ""},                    // nothing right of the label but the legend
        {12.9, "XII"},
        {4, "IV"},
        {40, "XL"},
        {400, "CD"},
        {9, "IX"},
    };
    for (const auto& c : cases) {
        screen.moveCursor(10, 52);
        // Over blanks, a conversion that wrote "IV" without clearing the other 14 columns would
        // still pass.
        screen.putText(std::string(16, 'x'));  // an earlier result
        fromDecimal(c.amount);
        EXPECT_EQ(resultArea(), area(c.numeral)) << c.amount;
        EXPECT_TRUE(spanHasAttr(screen, 10, 52, 67, YellowOnMagenta)) << c.amount;
    }
}

TEST_F(RomanNumeralsTest, RomanToDecimalAlwaysGivesFourDigits) {
    // Short values are padded with zeros to four digits. In the malformed cases a letter that fits
    // no pattern at its place adds nothing: IC gives 100 and VV gives 5.
    const struct {
        std::string text;
        std::string digits;
    } cases[] = {
        {"MCMXCIV", "1994"},
        {"XV", "0015"},
        {"IV", "0004"},
        {"V", "0005"},
        {"L", "0050"},
        {"D", "0500"},
        {"XLIX", "0049"},
        {"CDXLIV", "0444"},
        {"MMMDCCCLXXXVIII", "3888"},
        // Letters that form no numeral: read as far as the patterns reach.
        {"IIII", "0003"},
        {"IC", "0100"},
        {"XM", "1000"},
        {"MMMM", "3000"},
        {"VV", "0005"},
        {"", "0000"},
    };
    for (const auto& c : cases) {
        fromRoman(c.text);
        EXPECT_EQ(resultArea(), area(c.digits)) << c.text;
        EXPECT_EQ(textAt(screen, 10, 13, 13), "Roman Numbers") << c.text;
    }
}

TEST_F(RomanNumeralsTest, TheLegendStandsInWhiteOnMagentaInRows12To18) {
    const std::string legend[] = {"I = 1",   "V = 5",   "X = 10",  "L = 50",
                                  "C = 100", "D = 500", "M = 1000"};
    for (const bool toRoman : {true, false}) {
        // A fresh screen keeps the legend drawn for one direction from satisfying the checks of
        // the other.
        screen = TextScreen{};
        toRoman ? fromDecimal(1994) : fromRoman("XV");
        for (int k = 0; k < 7; ++k) {
            const int row = 12 + k;
            EXPECT_EQ(rowText(screen, row, 52, 80),
                      legend[k] + std::string(29 - legend[k].size(), ' '))
                << row;
            EXPECT_TRUE(spanHasAttr(screen, row, 52, 51 + static_cast<int>(legend[k].size()),
                                    WhiteOnMagenta))
                << row;
        }
        EXPECT_EQ(rowText(screen, 19), std::string(80, ' '));
    }
}

TEST_F(RomanNumeralsTest, NumbersOutsideTheRangeGiveNoNumeralButTheLegend) {
    // 1e300 fits no integer type, and converting it to one is undefined behaviour, so the range
    // has to be tested on the double.
    for (const double amount : {4000.0, 1e300, -1.0}) {
        screen = TextScreen{};
        EXPECT_NO_THROW(fromDecimal(amount));
        EXPECT_EQ(resultArea(), area("")) << amount;
        EXPECT_EQ(textAt(screen, 18, 52, 8), "M = 1000") << amount;
    }
    // Called directly, the function throws for 4000, while the screen conversion shows an empty
    // result for the same number.
    EXPECT_THROW(romanNumeral(4000), Fault);
}

}  // namespace
}  // namespace mensurator
