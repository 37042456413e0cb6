/*
 * Pins how a result's text becomes either a JSON number or text without thousands separators. A
 * table of row, text and expected JSON runs through jsonNumber, where the row matters because
 * digits in the octal, binary and hexadecimal rows are read in their own base. A separate test
 * covers plainText for a lone value and plainLine for a whole listing line, whose value must stay
 * in its column.
 */
#include "cli/value_text.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "convert/unit_catalogue.hpp"
#include "special/number_bases.hpp"
#include "support/case_names.hpp"

namespace mensurator::cli {
namespace {

// Stands in the table for a row outside the number bases, whose text is already decimal.
constexpr EntryRef Metre{category::Length, 4};
constexpr EntryRef DecimalRow{category::Numbers, numbers_entry::Decimal};
constexpr EntryRef OctalRow{category::Numbers, numbers_entry::Octal};
constexpr EntryRef BinaryRow{category::Numbers, numbers_entry::Binary};
constexpr EntryRef HexRow{category::Numbers, numbers_entry::Hexadecimal};

struct Number {
    const char* name;
    EntryRef row;
    std::string text;
    // Empty when the text has no JSON form, as with overflow forms, Roman numerals and misplaced
    // separators.
    std::optional<std::string> json;
};

class JsonNumber : public ::testing::TestWithParam<Number> {};

TEST_P(JsonNumber, OfARowsText) {
    EXPECT_EQ(jsonNumber(GetParam().row, GetParam().text), GetParam().json);
}

// Base rows come out in decimal: octal 377 is 3*64 + 7*8 + 7 = 255. Sixteen F digits give 2^64 -
// 1, the largest unsigned 64-bit value, and a 1 with 36 binary zeros gives 2^36, so the conversion
// must not go through a narrower or rounding type.
INSTANTIATE_TEST_SUITE_P(
    Texts, JsonNumber,
    ::testing::Values(
        Number{"four decimals", Metre, "0.3048", "0.3048"},
        Number{"separators dropped", Metre, "1,000,000.0000", "1000000.0000"},
        Number{"a negative temperature", Metre, "-40", "-40"},
        Number{"a leading zero JSON refuses", Metre, "0100", "100"},
        Number{"zero", Metre, "0.0000", "0.0000"},
        Number{"the overflow form", Metre, "%10,000,000,000,000.0000", std::nullopt},
        Number{"the exponent overflow form", Metre, "% 1609299999999998.0000D+06", std::nullopt},
        Number{"separators out of place", Metre, "1,00.5", std::nullopt},
        Number{"a group too long", Metre, "1000,000", std::nullopt},
        Number{"Roman numerals", Metre, "MCMXC", std::nullopt},
        Number{"nothing", Metre, "", std::nullopt},
        Number{"a point without digits", Metre, "1.", std::nullopt},
        Number{"the decimal row", DecimalRow, "255", "255"},
        Number{"octal read in its base", OctalRow, "377", "255"},
        Number{"binary read in its base", BinaryRow, "11111111", "255"},
        Number{"hexadecimal read in its base", HexRow, "FF", "255"},
        Number{"sixteen hexadecimal digits", HexRow, "FFFFFFFFFFFFFFFF", "18446744073709551615"},
        Number{"thirty-seven binary digits", BinaryRow, "1000000000000000000000000000000000000",
               "68719476736"},
        Number{"too large", BinaryRow, "Too large", std::nullopt},
        Number{"an octal overflow", OctalRow, "%100000000000000000000", std::nullopt}),
    mensurator::testing::NameOfCase{});

TEST(PlainText, DropsTheSeparatorsAndKeepsTheValuesColumn) {
    EXPECT_EQ(plainText("1,000,000.0000"), "1000000.0000");
    // Two commas go and two spaces come in before the number, so the line keeps its length and the
    // last digit its column.
    EXPECT_EQ(plainLine("Second                                31,536,000.0000"),
              "Second                                  31536000.0000");
    // The overflow mark stays in front of the digits, and the 0xFD byte in the name passes through
    // untouched; four commas become four spaces.
    EXPECT_EQ(plainLine("Millimetre\xFD                    %10,000,000,000,000.0000"),
              "Millimetre\xFD                        %10000000000000.0000");
    EXPECT_EQ(plainLine("Inch                                          12.0000"),
              "Inch                                          12.0000");
}

}  // namespace
}  // namespace mensurator::cli
