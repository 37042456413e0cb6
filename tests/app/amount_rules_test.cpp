// The checks the application hands the amount entry, entry by entry, driven through the
// entry itself.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "app/category_layout.hpp"
#include "special/misc_conversions.hpp"
#include "special/number_bases.hpp"
#include "support/attributes.hpp"
#include "support/case_names.hpp"
#include "support/entry_names.hpp"
#include "support/screen_text.hpp"
#include "ui/amount_entry_fixture.hpp"
#include "ui/status_line.hpp"

namespace mensurator::testing {
namespace {

using namespace attributes;

// Puts the application's own choices for an entry (its name, entry mode and rule) into the
// fixture, so that a later enter() runs with what the program would use there.
class AmountRuleTest : public AmountEntryTest {
  protected:
    void open(int category, int entry) {
        // Entries count from 1 and the names from 0, so entry 4 is element 3; at() throws on an
        // entry outside the list.
        entryName = entryNamesOf(category).at(static_cast<std::size_t>(entry - 1));
        mode = entryModeFor(category, entry);
        rule = amountRuleFor(category, entry);
    }
    // Categories other than Numbers and Misc get the Length names, so a case from a further
    // category needs its own branch here first.
    static EntryNames entryNamesOf(int category) {
        return category == category::Numbers ? numbersNames()
               : category == category::Misc  ? miscNames()
                                             : lengthNames();
    }
};

// One typed text and its verdict. For a refused text the fields text and value are not looked at,
// so the tables give "" and 0.
struct CheckCase {
    const char* name;
    int category, entry;
    std::string typed;
    bool accepted;
    std::string text;
    double value;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class CheckTest : public AmountRuleTest, public ::testing::WithParamInterface<CheckCase> {};

// Types a text, presses Enter once and tells acceptance from refusal by what enter() does next.
TEST_P(CheckTest, AcceptedOrStartedAgain) {
    const CheckCase& c = GetParam();
    open(c.category, c.entry);
    // With the screen wiped at Enter, whatever is seen afterwards was drawn after it; without the
    // wipe, a title left from before would pass for a new one.
    keyboard.wipeOnEnter = true;
    keys.type(c.typed).key(Enter);

    if (c.accepted) {
        EXPECT_EQ(enter(), (Amount{c.text, c.value}));
        // Accepted at once: title and prompt were not drawn again after Enter.
        EXPECT_TRUE(spanHasAttr(screen, 5, 1, 80, BlueOnBlue));
    } else {
        // The entry starts again and waits for a new text.
        EXPECT_THROW(enter(), ScriptEnded);
        // The script held a single Enter, so a refused entry that asks again runs out of keys and
        // throws. The prompt must then stand in columns 20 to 43, before the 15 cells of the
        // field.
        EXPECT_EQ(rowText(screen, 6, 20, 43), "Enter amount to convert:");
        EXPECT_EQ(fieldText(), std::string(15, ' '));
        EXPECT_TRUE(spanHasAttr(screen, 6, 44, 58, GreyOnGrey));
        // The expected title comes from the drawing function itself, on a fresh screen, so the
        // table needs no title text for its cases.
        TextScreen titleOnly;
        drawConversionTitle(titleOnly, entryName);
        EXPECT_EQ(rowText(screen, 5), rowText(titleOnly, 5)) << screenDump(screen);
    }
}

CheckCase numbersCase(const char* name, int entry, std::string typed, bool accepted,
                      std::string text, double value) {
    return {name, category::Numbers, entry, std::move(typed), accepted, std::move(text), value};
}

CheckCase miscCase(const char* name, int entry, std::string typed, bool accepted, std::string text,
                   double value) {
    return {name, category::Misc, entry, std::move(typed), accepted, std::move(text), value};
}

using namespace numbers_entry;
using misc_entry::CelsiusToFahrenheit;
using misc_entry::DecimalToRoman;
using misc_entry::RomanToDecimal;

// The cases sit in pairs around the limits: octal 17 and 18, binary 101 and 102, Roman 3999 and
// 4000. A point is accepted in octal and binary but refused in hexadecimal. The value is the
// decimal reading even there: "19" gives 19, not 25, and "ff" gives 0.
INSTANTIATE_TEST_SUITE_P(
    Entries, CheckTest,
    ::testing::Values(
        CheckCase{"LengthAnyAmount", category::Length, 4, "12.5", true, "12.5", 12.5},
        numbersCase("DecimalAnyDigits", Decimal, "987.6", true, "987.6", 987.6),
        numbersCase("OctalDigits", Octal, "17", true, "17", 17),
        numbersCase("OctalEight", Octal, "18", false, "", 0),
        numbersCase("OctalPointReadsAsZero", Octal, "1.5", true, "1.5", 1.5),
        numbersCase("BinaryDigits", Binary, "101", true, "101", 101),
        numbersCase("BinaryTwo", Binary, "102", false, "", 0),
        numbersCase("BinaryPoint", Binary, "1.1", true, "1.1", 1.1),
        // The text is kept as typed; its value is what it reads as in decimal.
        numbersCase("HexadecimalSmallLetters", Hexadecimal, "ff", true, "ff", 0),
        numbersCase("HexadecimalDigits", Hexadecimal, "19", true, "19", 19),
        numbersCase("HexadecimalG", Hexadecimal, "aG", false, "", 0),
        numbersCase("HexadecimalPoint", Hexadecimal, "1.5", false, "", 0),
        // Hexadecimal digits can spell a decimal exponent beyond the double
        // range: the text is what the converter reads.
        numbersCase("HexadecimalTooLargeAsDecimal", Hexadecimal, "1E999", true, "1E999", 0),
        miscCase("RomanUpperCased", RomanToDecimal, "mcmxc", true, "MCMXC", 0),
        miscCase("RomanEmpty", RomanToDecimal, "", true, "", 0),
        miscCase("RomanZ", RomanToDecimal, "MCZ", false, "", 0),
        miscCase("RomanDigit", RomanToDecimal, "X1", false, "", 0),
        miscCase("RomanTooLargeAsDecimal", RomanToDecimal, "1e999", false, "", 0),
        miscCase("ToRomanLargest", DecimalToRoman, "3999", true, "3999", 3999),
        miscCase("ToRomanZero", DecimalToRoman, "0", true, "0", 0),
        miscCase("ToRomanTooLarge", DecimalToRoman, "4000", false, "", 0),
        miscCase("ToRomanFractionAbove", DecimalToRoman, "3999.5", false, "", 0),
        miscCase("CelsiusHasNoLimit", CelsiusToFahrenheit, "4000", true, "4000", 4000)),
    NameOfCase{});

// The refused G must be gone when ff is typed: a leftover would make the text "Gff", which is
// refused again, and the script would end.
TEST_F(AmountRuleTest, RetryStartsWithAnEmptyText) {
    open(category::Numbers, Hexadecimal);
    keys.type("G").key(Enter).type("ff").key(Enter);
    EXPECT_EQ(enter(), (Amount{"ff", 0}));
}

TEST_F(AmountRuleTest, RomanTextTooLargeAsDecimalStartsAgain) {
    open(category::Misc, RomanToDecimal);
    keys.type("1e999").key(Enter).type("xiv").key(Enter);
    EXPECT_EQ(enter(), (Amount{"XIV", 0}));
}

// A text to abandon. It must fit the 15 cells of the field, as the test subtracts its length from
// 15 without a sign.
struct EscCase {
    const char* name;
    int category, entry;
    std::string typed;
    friend void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }
};

class EscTest : public AmountRuleTest, public ::testing::WithParamInterface<EscCase> {};

// No amount comes back, and the typed text stays in the field: "12" is followed by 13 blanks.
TEST_P(EscTest, EscLeavesAtOnceWhateverTheText) {
    const EscCase& c = GetParam();
    open(c.category, c.entry);
    keys.type(c.typed).key(Esc);
    EXPECT_EQ(enter(), std::nullopt);
    EXPECT_EQ(fieldText(), c.typed + std::string(15 - c.typed.size(), ' '));
}

// The last three texts break their entry's rule at Enter; Esc has to leave without asking for a
// valid one.
INSTANTIATE_TEST_SUITE_P(
    Texts, EscTest,
    ::testing::Values(EscCase{"Empty", category::Length, 4, ""},
                      EscCase{"Amount", category::Length, 4, "12"},
                      EscCase{"BadHexadecimal", category::Numbers, Hexadecimal, "G"},
                      EscCase{"BadRoman", category::Misc, RomanToDecimal, "Z9"},
                      EscCase{"TooLargeForRoman", category::Misc, DecimalToRoman, "4000"}),
    NameOfCase{});

}  // namespace
}  // namespace mensurator::testing
