/*
 * Checks that a number entered in decimal, octal, binary or hexadecimal is shown in all four bases
 * on rows 8 to 11. The table of cases runs through convert, which starts from a blank screen, and
 * what valueRow reads back is compared with the place and text that expectedAt works out. Other
 * tests cover colours, clearing, an entry that is no base, and values too large or too odd for the
 * digit loops, where a row may stay blank but nothing is thrown.
 */
#include "special/number_bases.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "converter_fixture.hpp"

namespace mensurator {
namespace {

using testing::rowText;
using testing::screenDump;
using testing::spanHasAttr;
using testing::textAt;
using testing::YellowOnMagenta;

const testing::EntryNames NumbersNames = testing::numbersNames();

class NumberBasesTest : public testing::ConverterTest {
  protected:
    // Takes the typed text and its numeric value side by side, since the entry decides which one
    // counts: the hexadecimal cases pass 0 as the value and still expect the number spelled in the
    // text.
    void convert(int entry, const std::string& text, double value) {
        screen = TextScreen{};
        convertNumbers(screen, Area, NumbersNames, entry, text, value);
    }

    // A value that fits stands so that it ends in column 60; a value too wide for the
    // picture starts in column 44.
    Placed expectedAt(const std::string& text) const {
        // Equals what placedText returns for a blank stretch: column 0 and no text.
        if (text.empty()) {
            return {};
        }
        // A leading percent sign marks a number too wide for the picture. Otherwise the start
        // follows from the length: "255" starts in column 58, and 37 binary digits start in column
        // 24.
        const bool tooWide = text.front() == '%';
        return {tooWide ? 44 : 61 - static_cast<int>(text.size()), text};
    }
    // Starts at column 24, just right of the longest label: "Hexadecimal" fills columns 13 to 23.
    // The longest binary number shown, 37 digits, starts exactly there.
    Placed valueRow(int row) const { return placedText(row, 24, 80); }
};

using namespace numbers_entry;

struct BasesCase {
    const char* what;
    int entry;
    std::string text;
    double value;
    std::string decimal, octal, binary, hex;
};

// Parentheses matter: braces would build a two-character string from the codes 37 and '1'. It has
// to stand above Cases, which copies it during initialization in order of definition.
const std::string ThirtySevenOnes(37, '1');

// Several cases sit on either side of a limit: 2^37 - 1 still fits in binary and 2^37 does not; 16
// digits fit the decimal and octal picture and 18 do not.
const BasesCase Cases[] = {
    {"decimal 0", Decimal, "0", 0, "0", "0", "0", "0"},
    {"decimal 255", Decimal, "255", 255, "255", "377", "11111111", "FF"},
    {"decimal 256", Decimal, "256", 256, "256", "400", "100000000", "100"},
    {"decimal 512", Decimal, "512", 512, "512", "1000", "1000000000", "200"},
    {"decimal 520", Decimal, "520", 520, "520", "1010", "1000001000", "208"},
    {"decimal 4097", Decimal, "4097", 4097, "4097", "10001", "1000000000001", "1001"},
    {"a fraction is dropped", Decimal, "12.7", 12.7, "12", "14", "1100", "C"},
    {"2^37 - 1 is 37 ones", Decimal, "137438953471", 137438953471, "137438953471", "1777777777777",
     ThirtySevenOnes, "1FFFFFFFFF"},
    {"2^37 is too large in binary", Decimal, "137438953472", 137438953472, "137438953472",
     "2000000000000", "Too large", "2000000000"},
    {"2^48 - 1 has 16 octal digits", Decimal, "281474976710655", 281474976710655, "281474976710655",
     "7777777777777777", "Too large", "FFFFFFFFFFFF"},
    {"10^17 is too wide for the picture", Decimal, "", 1e17, "%100000000000000000",
     "%5432127413542400000", "Too large", "16345785D8A0000"},
    {"octal 17", Octal, "17", 17, "15", "17", "1111", "F"},
    {"octal 1.5 is taken as 1", Octal, "1.5", 1.5, "1", "1", "1", "1"},
    {"octal 007 shows as typed without its zeros", Octal, "007", 7, "7", "7", "111", "7"},
    {"binary 1.1: the point is a zero bit", Binary, "1.1", 1.1, "5", "5", "101", "5"},
    {"hexadecimal ff", Hexadecimal, "ff", 0, "255", "377", "11111111", "FF"},
    {"hexadecimal 0A", Hexadecimal, "0A", 0, "10", "12", "1010", "A"},
    // 2^53 + 1 has no double; the nearest, 2^53, is shown in every row.
    {"hexadecimal above 2^53", Hexadecimal, "20000000000001", 0, "9007199254740992",
     "%400000000000000000", "Too large", "20000000000000"},
    // Digit by digit the sum is rounded twice: ...CAF becomes ...CC0, one step past the
    // nearest double (...CA0).
    {"15 hexadecimal digits round as they are added", Hexadecimal, "2B9DBA03EEB9CAF", 0,
     "%196429540064206000", "%12716672007672720000", "Too large", "2B9DBA03EEB9CC0"},
};

TEST_F(NumberBasesTest, ShowsTheNumberInAllFourBases) {
    for (const BasesCase& c : Cases) {
        SCOPED_TRACE(c.what);
        convert(c.entry, c.text, c.value);
        EXPECT_EQ(valueRow(8), expectedAt(c.decimal));
        EXPECT_EQ(valueRow(9), expectedAt(c.octal));
        EXPECT_EQ(valueRow(10), expectedAt(c.binary));
        EXPECT_EQ(valueRow(11), expectedAt(c.hex));
    }
}

TEST_F(NumberBasesTest, LabelsAndValuesStandInRows8To11InYellowOnMagenta) {
    convert(Decimal, "255", 255);

    for (int k = 1; k <= 4; ++k) {
        const std::string& name = NumbersNames.at(static_cast<std::size_t>(k - 1));
        EXPECT_EQ(textAt(screen, 7 + k, 13, name.size()), name);
        EXPECT_TRUE(
            spanHasAttr(screen, 7 + k, 13, 12 + static_cast<int>(name.size()), YellowOnMagenta));
    }
    EXPECT_TRUE(spanHasAttr(screen, 8, 44, 60, YellowOnMagenta)) << "the decimal field";
    EXPECT_TRUE(spanHasAttr(screen, 9, 44, 60, YellowOnMagenta)) << "the octal field";
    // The binary form of 255 covers only columns 53 to 60, so the colour across 24 to 65 has to
    // come from the clearing.
    EXPECT_TRUE(spanHasAttr(screen, 10, 24, 65, YellowOnMagenta)) << "the cleared binary row";
    EXPECT_TRUE(spanHasAttr(screen, 11, 24, 65, YellowOnMagenta)) << "the cleared hex row";
    EXPECT_EQ(rowText(screen, 12), std::string(80, ' ')) << screenDump(screen);
}

TEST_F(NumberBasesTest, TooLargeEndsInColumn60) {
    convert(Decimal, "137438953472", 137438953472);
    EXPECT_EQ(textAt(screen, 10, 52, 9), "Too large");
    EXPECT_EQ(textAt(screen, 10, 61, 1), " ");
}

// Filling both rows with x first shows the exact edges: the x in columns 23 and 66 survives, while
// all between is blanked before the digits are set to end in column 60.
TEST_F(NumberBasesTest, BinaryAndHexRowsClearColumns24To65First) {
    for (const int row : {10, 11}) {
        screen.moveCursor(row, 1);
        screen.putText(std::string(80, 'x'));
    }
    writeBinaryRow(screen, 10, 5);
    writeHexRow(screen, 11, 255);
    EXPECT_EQ(rowText(screen, 10, 23, 66), "x" + std::string(34, ' ') + "101     x");
    EXPECT_EQ(rowText(screen, 11, 23, 66), "x" + std::string(35, ' ') + "FF     x");
}

TEST_F(NumberBasesTest, AnEntryThatIsNoBaseWritesTheLabelsOnly) {
    convert(5, "12", 12);
    EXPECT_EQ(textAt(screen, 11, 13, 11), "Hexadecimal");
    for (int row = 8; row <= 11; ++row) {
        EXPECT_EQ(valueRow(row), Placed{}) << row;
    }
}

// Values no step can hold: the step is dropped, nothing escapes, nothing hangs.
TEST_F(NumberBasesTest, HugeValuesDropOnlyTheRowsThatCannotBeFormed) {
    EXPECT_NO_THROW(convert(Decimal, "", 1e300));
    EXPECT_EQ(valueRow(8), (Placed{44, "% 1000000000000000D+%5"}));
    // The octal digits are held as a decimal number: 1e300 has 333 of them, more than the 309
    // digits a double can reach.
    EXPECT_EQ(valueRow(9), Placed{}) << "its octal digits overflow";
    EXPECT_EQ(valueRow(10), (Placed{52, "Too large"}));
    EXPECT_EQ(valueRow(11), Placed{}) << "250 hex digits have no column to start in";

    // 300 hex digits: the number itself is beyond a double.
    EXPECT_NO_THROW(convert(Hexadecimal, std::string(300, 'F'), 0));
    // 16^300 is 2^1200, past the double limit of 2^1024, so no row gets a value, yet the labels
    // are still written.
    EXPECT_EQ(textAt(screen, 11, 13, 11), "Hexadecimal");
    for (int row = 8; row <= 11; ++row) {
        EXPECT_EQ(valueRow(row), Placed{}) << row;
    }

    EXPECT_NO_THROW(convert(Octal, "", 1e308));
    // Ten to the 72nd, computed by tens and divided back, lands just above 1e71: the digit
    // found is 0 and the digits never shrink. The loop is cut off instead of hanging.
    EXPECT_NO_THROW(convert(Octal, "", 1e71));
    EXPECT_EQ(valueRow(8), Placed{});
    // Infinity leaves even the decimal row blank, unlike 1e300, which still shows its too-wide
    // form there.
    EXPECT_NO_THROW(convert(Decimal, "", std::numeric_limits<double>::infinity()));
    EXPECT_EQ(valueRow(8), Placed{});
}

TEST_F(NumberBasesTest, RowWritersEndForAnyValue) {
    // The largest double, a negative, a fraction below one and NaN, for which every ordered
    // comparison is false, each test how the digit loops end. A loop without end would show as a
    // run that never finishes, not as a failed expectation.
    for (const double n : {1.7976931348623157e308, -5.0, 0.25, std::nan("")}) {
        EXPECT_NO_THROW(writeOctalRow(screen, 9, 44, n));
        EXPECT_NO_THROW(writeBinaryRow(screen, 10, n));
        EXPECT_NO_THROW(writeHexRow(screen, 11, n));
    }
}

}  // namespace
}  // namespace mensurator
