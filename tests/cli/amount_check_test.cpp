/*
 * Feeds typed text to checkAmount for one catalogue entry at a time and checks what comes back.
 * Two tables drive two tests: accepted text must give the expected amountText and amountValue,
 * refused text must give a refusal that holds the expected words. Which characters pass depends on
 * the entry, so each row pairs its text with one of the entries defined here.
 */
#include "cli/amount_check.hpp"

#include <gtest/gtest.h>

#include <string>

#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {
namespace {

// The numbers count from 1 in the order of the category: Length runs mm, cm, dm, m, km, in, which
// makes Inch 6. If the catalogue's order changes, these must change with it, or the rows below
// test another entry's field.
constexpr EntryRef Inch{category::Length, 6};
constexpr EntryRef Octal{category::Numbers, 2};
constexpr EntryRef Binary{category::Numbers, 3};
constexpr EntryRef Hexadecimal{category::Numbers, 4};
constexpr EntryRef Celsius{category::Misc, 5};
constexpr EntryRef Fahrenheit{category::Misc, 6};
constexpr EntryRef ToRoman{category::Misc, 7};
constexpr EntryRef FromRoman{category::Misc, 8};

struct Accepted {
    const char* what;
    EntryRef entry;
    std::string typed;
    // The text without its minus and with Roman letters in upper case; the sign is left to
    // amountValue, so "-40" gives "40" and -40.
    std::string amountText;
    // Stays 0 where the text is not read as a decimal number, as for hexadecimal "ff" and Roman
    // "mcmxc".
    double amountValue;
};

class AmountAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(AmountAccepted, AsTheFieldHandsItOn) {
    const CheckedAmount amount = checkAmount(GetParam().entry, GetParam().typed);
    ASSERT_TRUE(amount.accepted) << GetParam().what << ": " << amount.refusal;
    EXPECT_EQ(amount.amountText, GetParam().amountText) << GetParam().what;
    // Exact comparison of doubles holds here: 12.5 and -0.5 are exact in binary, and
    // 123456789012345 lies below 2^53.
    EXPECT_EQ(amount.amountValue, GetParam().amountValue) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    WhatTheFieldTakes, AmountAccepted,
    ::testing::Values(Accepted{"a decimal amount", Inch, "12.5", "12.5", 12.5},
                      Accepted{"empty is 0", Inch, "", "", 0},
                      Accepted{"fifteen characters fill the field", Inch, "123456789012345",
                               "123456789012345", 123456789012345.0},
                      Accepted{"a point counts as an octal 0", Octal, "1.5", "1.5", 1.5},
                      Accepted{"binary digits", Binary, "101", "101", 101},
                      Accepted{"lower-case hexadecimal", Hexadecimal, "ff", "ff", 0},
                      Accepted{"a minus for Celsius", Celsius, "-40", "40", -40},
                      Accepted{"a minus for Fahrenheit", Fahrenheit, "-.5", ".5", -0.5},
                      Accepted{"the largest Roman amount", ToRoman, "3999", "3999", 3999},
                      Accepted{"Roman letters in upper case", FromRoman, "mcmxc", "MCMXC", 0}));

struct Refused {
    const char* what;
    EntryRef entry;
    std::string typed;
    // Only a part of the refusal, so the wording around it may change without touching the table.
    std::string reasonHolds;
};

class AmountRefused : public ::testing::TestWithParam<Refused> {};

TEST_P(AmountRefused, SaysWhy) {
    const CheckedAmount amount = checkAmount(GetParam().entry, GetParam().typed);
    ASSERT_FALSE(amount.accepted) << GetParam().what;
    EXPECT_NE(amount.refusal.find(GetParam().reasonHolds), std::string::npos)
        << GetParam().what << ": " << amount.refusal;
}

// The lengths sit on the border: fifteen characters pass above, sixteen fail here. 3999.5 shows
// that the Roman limit is held against the whole value, not its integer part, and "--1" that only
// the first minus is taken as a sign.
INSTANTIATE_TEST_SUITE_P(
    WhatTheFieldRefuses, AmountRefused,
    ::testing::Values(
        Refused{"sixteen characters", Inch, "1234567890123456", "16 characters"},
        Refused{"a huge amount", Inch, std::string(100000, '9'), "100000 characters"},
        Refused{"a comma", Inch, "1,5", "\",\" cannot be typed"},
        Refused{"a letter in a decimal field", Inch, "12a", "\"a\" cannot be typed"},
        Refused{"an exponent", Inch, "1e5", "\"e\" cannot be typed"},
        Refused{"a blank", Inch, "1 5", "blanks are not allowed in an amount"},
        Refused{"a leading blank", Inch, " 12", "blanks are not allowed in an amount"},
        Refused{"a tab", Inch, "1\t5", "blanks are not allowed in an amount"},
        Refused{"a control byte", Inch, "1\x1b", "the byte 0x1B"},
        Refused{"a byte above ASCII", Inch, "1\xff", "the byte 0xFF"},
        Refused{"a minus outside the temperatures", Inch, "-1", "temperature"},
        Refused{"a plus sign", Celsius, "+1", "\"+\" cannot be typed"},
        Refused{"two minus signs", Celsius, "--1", "\"-\" cannot be typed"},
        Refused{"an 8 in octal", Octal, "18", "\"8\" is not an octal digit"},
        Refused{"a 2 in binary", Binary, "102", "\"2\" is not a binary digit"},
        Refused{"a G in hexadecimal", Hexadecimal, "1G", "\"G\" is not a hexadecimal digit"},
        Refused{"a point in hexadecimal", Hexadecimal, "1.5", "\".\" is not a hexadecimal"},
        Refused{"above 3999 for Roman", ToRoman, "4000", "above 3999"},
        Refused{"a fraction above 3999", ToRoman, "3999.5", "above 3999"},
        Refused{"a Z among Roman letters", FromRoman, "XZ", "\"Z\" is not a Roman"},
        Refused{"a digit among Roman letters", FromRoman, "X1", "\"1\" is not a Roman"}));

}  // namespace
}  // namespace mensurator::cli
