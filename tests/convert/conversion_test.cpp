/*
 * Runs whole conversions onto a TextScreen and reads the results back from its cells. The
 * fixture's convert looks up the names of a category and calls convertAndList, which turns the
 * amount into a base value and lists it in each unit; the returned Listing holds that base value
 * and the next free row. valueOfUnit picks a listed value off the screen again. The expected
 * digits are exact, so they pin down the factors, the precision and the number format together.
 */
#include "convert/conversion.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/unit_catalogue.hpp"
#include "support/attributes.hpp"
#include "support/screen_text.hpp"

namespace mensurator {
namespace {

using testing::attrAt;
using testing::rowText;
using testing::screenDump;
using testing::spanHasAttr;
using testing::textAt;

using testing::attributes::YellowOnMagenta;
constexpr int ValueColumn = 44;
// The value field covers columns 44 to 65. A value too wide for it gets a leading % and runs on to
// the right.
constexpr std::size_t FieldWidth = 22;

// The screen and state as the amount entry leaves them: the field on row 6, column 44.
class ConversionTest : public ::testing::Test {
  protected:
    // With outputRow 6 the names and values both start on row 8. Another outputRow moves the names
    // but not the values.
    void convert(int category, int entry, double amount, int outputRow = 6) {
        entryNames = entryNamesOf(category);
        listing =
            convertAndList(screen, {outputRow, ValueColumn}, entryNames, category, entry, amount);
    }

    // The value written in the row of unit j (row 7 + j), without its leading blanks.
    std::string valueOfUnit(int unit) const {
        // Reads up to column 71, past the field's end in column 65, so that the longer overflow
        // forms come back whole.
        const std::string field = rowText(screen, 7 + unit, ValueColumn, 71);
        const auto first = field.find_first_not_of(' ');
        const auto last = field.find_last_not_of(' ');
        // A blank field has no first character to cut from, so it gives an empty string, which
        // tests use as the sign of a value that was not written.
        return first == std::string::npos ? "" : field.substr(first, last - first + 1);
    }

    // GoogleTest builds a new fixture for each test, but within a test the screen keeps what
    // earlier conversions wrote unless it is replaced.
    TextScreen screen;
    std::vector<std::string> entryNames;
    Listing listing{};
};

TEST_F(ConversionTest, TwelveInchListsNamesAndValuesInYellowOnMagenta) {
    convert(category::Length, 6, 12);

    // The factor is 25.4 as a single-precision number, so the base value is slightly less than
    // 304.8. The listing rounds this away to 304.8000, but the comparison here is exact.
    EXPECT_EQ(listing.baseValue, 12 * 25.399999618530273) << "left holding the base value";
    EXPECT_EQ(listing.nextRow, 20);
    const char* names[] = {"Millimetre", "Centimetre", "Decimetre", "Metre", "Kilometre", "Inch",
                           "Feet",       "Yard",       "Fathom",    "Chain", "Furlong",   "Mile"};
    const char* values[] = {"304.8000", "30.4800", "3.0480", "0.3048", "0.0003", "12.0000",
                            "1.0000",   "0.3333",  "0.1667", "0.0152", "0.0015", "0.0002"};
    for (int unit = 1; unit <= 12; ++unit) {
        const int row = 7 + unit;
        const std::string name = names[unit - 1];
        EXPECT_EQ(textAt(screen, row, 13, name.size()), name);
        // The name starts in column 13, so its last column is 12 + its length: Inch covers 13 to
        // 16.
        EXPECT_TRUE(
            spanHasAttr(screen, row, 13, 12 + static_cast<int>(name.size()), YellowOnMagenta));
        const std::string value = values[unit - 1];
        // Values stand at the right of the field: 304.8000 has 8 characters and gets 14 blanks
        // before it.
        EXPECT_EQ(textAt(screen, row, ValueColumn, FieldWidth),
                  std::string(FieldWidth - value.size(), ' ') + value);
        EXPECT_TRUE(spanHasAttr(screen, row, ValueColumn, 65, YellowOnMagenta));
        EXPECT_EQ(attrAt(screen, row, 66), 0x07) << "nothing beyond the field";
    }
    EXPECT_EQ(rowText(screen, 7), std::string(80, ' '));
    EXPECT_EQ(rowText(screen, 20), std::string(80, ' ')) << screenDump(screen);
}

struct ListedCase {
    const char* what;
    int category;
    int entry;
    double amount;
    int unit;
    // The text as listed, rounded to four decimals. Converting back to the entered unit need not
    // give the amount again: 1000000 Inch has the base value 25,399,999.6185 but is listed as
    // 1,000,000.4922 Inch.
    const char* value;
};

// Worked examples: the single-precision factors and the separate listing constants show in
// the listed digits.
const ListedCase Listed[] = {
    {"1 Inch in Millimetre", category::Length, 6, 1, 1, "25.4000"},
    {"1 Inch in Inch", category::Length, 6, 1, 6, "1.0000"},
    {"1 Inch in Kilometre", category::Length, 6, 1, 5, "0.0000"},
    {"1000000 Inch in Millimetre", category::Length, 6, 1000000, 1, "25,399,999.6185"},
    {"1000000 Inch in Inch", category::Length, 6, 1000000, 6, "1,000,000.4922"},
    {"1000 Fathom in Metre", category::Length, 9, 1000, 4, "1,828.8000"},
    {"1000 Fathom in Fathom", category::Length, 9, 1000, 9, "1,000.0465"},
    {"1 Fathom in Fathom", category::Length, 9, 1, 9, "1.0000"},
    {"1 Kilometre in Millimetre", category::Length, 5, 1, 1, "1,000,000.0000"},
    {"1 Kilometre in Metre", category::Length, 5, 1, 4, "1,000.0000"},
    {"1 Kilometre in Mile", category::Length, 5, 1, 12, "0.6214"},
    {"1 US Gallon in US Gallon", category::Volume, 11, 1, 11, "0.9999"},
    {"1 UK Gallon in UK Gallon", category::Volume, 12, 1, 12, "1.0003"},
    {"1 UK Gallon in Peck", category::Volume, 12, 1, 13, "0.5000"},
    {"1 Year in Second", category::Time, 6, 1, 1, "31,536,000.0000"},
    {"1 Year in Week", category::Time, 6, 1, 5, "52.1429"},
    {"1 Kilometre squared in Millimetre squared", category::Area, 5, 1, 1,
     "1,000,000,000,000.0000"},
    {"10 Kilometre squared in Millimetre squared, too wide", category::Area, 5, 10, 1,
     "%10,000,000,000,000.0000"},
    {"10 Kilometre squared in Centimetre squared", category::Area, 5, 10, 2,
     "100,000,000,000.0000"},
    {"1000 Metre/hour in Metre/hour", category::Speed, 2, 1000, 2, "1,000.0008"},
    {"0 Millimetre in Millimetre", category::Length, 1, 0, 1, "0.0000"},
    {"0 Millimetre in Mile", category::Length, 1, 0, 12, "0.0000"},
};

TEST_F(ConversionTest, WorkedExamplesListTheirDigits) {
    for (const ListedCase& c : Listed) {
        // A new screen for each example, since an overflow form leaves its tail beyond column 65,
        // where valueOfUnit would read it as part of a later value.
        screen = TextScreen{};
        convert(c.category, c.entry, c.amount);
        EXPECT_EQ(valueOfUnit(c.unit), c.value) << c.what;
    }
}

TEST_F(ConversionTest, AFittingValueFillsColumns44To65AndTheOverflowFormRunsFurther) {
    convert(category::Area, 5, 1);
    // Exactly 22 characters, the widest value that fits. Ten times as much needs 23 and with the %
    // takes 24, columns 44 to 67.
    EXPECT_EQ(textAt(screen, 8, ValueColumn, FieldWidth), "1,000,000,000,000.0000");

    convert(category::Area, 5, 10);
    EXPECT_EQ(textAt(screen, 8, ValueColumn, 24), "%10,000,000,000,000.0000");
    EXPECT_TRUE(spanHasAttr(screen, 8, ValueColumn, 67, YellowOnMagenta));
    EXPECT_EQ(textAt(screen, 9, ValueColumn, FieldWidth), "  100,000,000,000.0000")
        << "the next value keeps its own row and column";

    // A later fitting value covers 22 columns only; the overflow's tail stays.
    convert(category::Area, 5, 1);
    EXPECT_EQ(textAt(screen, 8, ValueColumn, 24), "1,000,000,000,000.000000");
}

TEST_F(ConversionTest, EachCategoryUsesOneRowAUnitFromRow8) {
    const struct {
        int category;
        int lastRow;
        std::string lastName;
    } cases[] = {{category::Volume, 21, "Bushel"},
                 {category::Time, 13, "Year"},
                 {category::Speed, 13, "Knot"}};
    for (const auto& c : cases) {
        screen = TextScreen{};
        convert(c.category, 1, 1);
        EXPECT_EQ(listing.nextRow, c.lastRow + 1);
        EXPECT_EQ(textAt(screen, c.lastRow, 13, c.lastName.size()), c.lastName);
        // Column 65 is the last of the field, so a character there shows that the last unit got
        // its value as well as its name.
        EXPECT_NE(textAt(screen, c.lastRow, 65, 1), " ") << c.category;
        EXPECT_EQ(rowText(screen, c.lastRow + 1), std::string(80, ' ')) << c.category;
    }
}

// Both steps multiply and divide in extended precision and round to double once; in plain
// double 1809 Furlong would list as 397,978.7996 Yard.
TEST_F(ConversionTest, ExtendedPrecisionDecidesALastListedDigit) {
    convert(category::Length, 11, 1809);
    // The value lies so close to 397,978.79955 that the precision of the steps decides between a
    // last digit of 5 and 6.
    EXPECT_EQ(valueOfUnit(8), "397,978.7995");
}

TEST_F(ConversionTest, MetrePerHourMultipliesThenDividesByAThousand) {
    convert(category::Speed, 2, 1000);
    // With 1000 as the amount, the division by a thousand cancels it and leaves the factor itself,
    // which is compared exactly.
    EXPECT_EQ(listing.baseValue, 0.2777779996395111);
}

TEST_F(ConversionTest, NamesAreWrittenAgainOverWhateverCoveredThem) {
    convert(category::Time, 1, 1);
    // Row 10 holds the third unit, Hour. The second conversion is the same as the first, so it
    // must not rely on the names still being there.
    screen.moveCursor(10, 13);
    screen.setColours(Colour::Grey, Colour::Black);
    screen.putText("xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    convert(category::Time, 1, 1);
    EXPECT_EQ(textAt(screen, 10, 13, 4), "Hour");
    EXPECT_EQ(attrAt(screen, 10, 13), YellowOnMagenta);
}

TEST_F(ConversionTest, AChosenEntryThatNamesNoUnitWritesTheNamesOnly) {
    // Length has 12 units, so 0 and 13 lie just outside at either end.
    for (const int entry : {0, 13}) {
        screen = TextScreen{};
        convert(category::Length, entry, 12);
        // The amount comes back unconverted, and nextRow stays on 8 because no value row was used.
        EXPECT_EQ(listing.baseValue, 12) << entry;
        EXPECT_EQ(listing.nextRow, 8) << entry;
        EXPECT_EQ(textAt(screen, 19, 13, 4), "Mile") << entry;
        for (int row = 8; row <= 19; ++row) {
            // Columns 44 to 80 are 37 cells.
            EXPECT_EQ(rowText(screen, row, ValueColumn), std::string(37, ' ')) << row;
        }
    }
}

// Faults stay inside the converter: a step that cannot be done is dropped, the rest goes on.
TEST_F(ConversionTest, AnAmountBeyondTheDoubleRangeLeavesOnlyItsStepsUndone) {
    // 1e300 Kilometre squared has no base value in range: the amount stays as it is and
    // is listed as a base value.
    EXPECT_NO_THROW(convert(category::Area, 5, 1e300));
    // 1 Kilometre squared is 1e12 Millimetre squared, so the base value would be 1e312, above the
    // double limit of about 1.8e308.
    EXPECT_EQ(listing.baseValue, 1e300);
    EXPECT_EQ(valueOfUnit(1), "% 1000000000000000.0000D+%5");
    EXPECT_EQ(listing.nextRow, 19);

    // Only the Metre/hour row (x 3600) overflows; it stays empty and the rows after it
    // keep their places.
    screen = TextScreen{};
    // 1e306 * 3600 = 3.6e309 is out of range, while the factor of about 3.6 for the third row
    // gives 3.6e306, which still fits.
    EXPECT_NO_THROW(convert(category::Speed, 1, 1e306));
    EXPECT_EQ(valueOfUnit(1), "% 1000000000000000.0000D+%1");
    EXPECT_EQ(valueOfUnit(2), "");
    EXPECT_EQ(valueOfUnit(3), "% 3599999904632568.0000D+%1");
    EXPECT_EQ(listing.nextRow, 14);
}

TEST_F(ConversionTest, AnUnknownCategoryWritesNothing) {
    const std::vector<std::string> lengthNames = entryNamesOf(category::Length);
    for (const int category : {0, 10}) {
        // Called directly because convert would look up names for the unknown category first. With
        // the valid Length names, the category is the one wrong argument.
        EXPECT_NO_THROW(convertAndList(screen, {6, ValueColumn}, lengthNames, category, 1, 5));
    }
    EXPECT_EQ(screenDump(screen), screenDump(TextScreen{}));
}

TEST_F(ConversionTest, RowsOffTheScreenAreDropped) {
    // The names would run to row 35.
    EXPECT_NO_THROW(convert(category::Volume, 1, 5, 20));
    // The values start on row 8 although the names start on row 22. Fourteen units fill rows 8 to
    // 21, so the next free row is 22, and the names that fall below row 25 do not stop the values.
    EXPECT_EQ(listing.nextRow, 22);
    EXPECT_EQ(valueOfUnit(1), "5.0000");
}

}  // namespace
}  // namespace mensurator
