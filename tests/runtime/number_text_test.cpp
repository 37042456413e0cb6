/*
 * Tests how numbers become text and text becomes numbers: formatPicture, numberText and
 * parseNumber. Tables of examples fix the exact fields, and bad pictures or values out of range
 * must raise a Fault with the right code. For formatPicture there is also a property test, which
 * works out the expected digits with decimal strings instead of floating point. It expands a
 * double exactly, rounds it to 16 digits, rounds again to the picture's decimals, and compares
 * that with the value read back from the field.
 */
#include "runtime/number_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/fault.hpp"
#include "support/case_names.hpp"

namespace mensurator {
namespace {

std::string blanks(int count) {
    return std::string(static_cast<std::size_t>(count), ' ');
}

// The picture is only a view, so it has to refer to text that outlives the test run, as the
// literals and picture constants do.
struct PictureCase {
    double value;
    std::string_view picture;
    std::string field;
};

// Hexadecimal floating point shows the exact double, where a short decimal could stand for a
// neighbour.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << std::hexfloat << c.value << " under \"" << c.picture << '"';
}

// "1234.5 under Amount": the value, in full, and the picture's name.
std::string pictureCaseName(const PictureCase& c) {
    const std::pair<std::string_view, const char*> names[] = {{picture::Amount, "Amount"},
                                                              {picture::FuelEconomy, "FuelEconomy"},
                                                              {picture::Temperature, "Temperature"},
                                                              {picture::Bases, "Bases"}};
    // Any other picture by its shape, each digit place as a 9: "99.99".
    std::string pictureName(c.picture);
    std::replace(pictureName.begin(), pictureName.end(), '#', '9');
    // The comparison uses the untouched picture, so a known one gets its name whatever the
    // replacement above did to the copy.
    for (const auto& [shape, name] : names) {
        if (shape == c.picture) {
            pictureName = name;
        }
    }
    return testing::shortestText(c.value) + " under " + pictureName;
}

class FormatPictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(FormatPictureTest, LaysTheValueOutUnderThePicture) {
    const PictureCase& c = GetParam();
    EXPECT_EQ(formatPicture(c.value, c.picture), c.field);
}

// Rounding goes half away from zero: 0.03125 becomes 0.0313. The value is first cut to 16 digits,
// so 12345678901234.568 ends in .5700. A field wider than the 22 positions of the picture gets a
// "%" in front. In the exponent form 1.5e20 shows as 1500000000000000 with D+05, and a blank or
// minus follows the "%".
INSTANTIATE_TEST_SUITE_P(
    AmountPicture, FormatPictureTest,
    ::testing::Values(PictureCase{1234.5, picture::Amount, blanks(12) + "1,234.5000"},
                      PictureCase{0.0, picture::Amount, blanks(16) + "0.0000"},
                      PictureCase{-0.0, picture::Amount, blanks(16) + "0.0000"},
                      PictureCase{-1234.5, picture::Amount, blanks(11) + "-1,234.5000"},
                      PictureCase{0.00004, picture::Amount, blanks(16) + "0.0000"},
                      PictureCase{0.00005, picture::Amount, blanks(16) + "0.0001"},
                      PictureCase{0.03125, picture::Amount, blanks(16) + "0.0313"},
                      PictureCase{-0.00001, picture::Amount, blanks(15) + "-0.0000"},
                      PictureCase{9.99995, picture::Amount, blanks(15) + "10.0000"},
                      PictureCase{1234567890123.0, picture::Amount, "1,234,567,890,123.0000"},
                      PictureCase{-1234567890123.0, picture::Amount, "%-1,234,567,890,123.0000"},
                      PictureCase{12345678901234.568, picture::Amount, "%12,345,678,901,234.5700"},
                      PictureCase{1.5e20, picture::Amount, "% 1500000000000000.0000D+05"},
                      PictureCase{-1.5e20, picture::Amount, "%-1500000000000000.0000D+05"},
                      // An exponent of 100 or more loses its tens digit to "%".
                      PictureCase{1.25e125, picture::Amount, "% 1250000000000000.0000D+%0"},
                      PictureCase{DBL_MAX, picture::Amount, "% 1797693134862316.0000D+%3"}),
    testing::namedBy(pictureCaseName));

// 2.5 gives 3 where rounding to even would give 2, and -0.4 keeps its minus although the digit
// shown is 0. 12345678901234567 has 17 digits, so the last becomes 0 after rounding to 16. A minus
// needs a position too: -12.5 under "#.##" overflows the picture.
INSTANTIATE_TEST_SUITE_P(
    OtherPictures, FormatPictureTest,
    ::testing::Values(PictureCase{0.25, picture::FuelEconomy, blanks(16) + "0.3"},
                      PictureCase{-0.04, picture::FuelEconomy, blanks(15) + "-0.0"},
                      PictureCase{-12.5, picture::Temperature, blanks(14) + "-13"},
                      PictureCase{-0.4, picture::Temperature, blanks(15) + "-0"},
                      PictureCase{0.5, picture::Temperature, blanks(16) + "1"},
                      PictureCase{2.5, picture::Bases, blanks(16) + "3"},
                      PictureCase{12345678901234567.0, picture::Bases, "12345678901234570"},
                      PictureCase{1e17, picture::Bases, "%100000000000000000"},
                      PictureCase{1e21, picture::Bases, "% 1000000000000000D+06"},
                      // Pictures the program does not use follow the same rules.
                      PictureCase{3.14159, "#.##", "3.14"}, PictureCase{0.5, ".##", ".50"},
                      PictureCase{-12.5, "#.##", "%-12.50"}, PictureCase{1234.0, "#,###", "1,234"},
                      PictureCase{1234567.0, "###,#", "%1,234,567"},
                      PictureCase{7.0, "###.", "  7."}),
    testing::namedBy(pictureCaseName));

TEST(FormatPicture, PictureOfTwentyFivePositionsIsAFault) {
    // Twenty-four positions are the longest picture accepted, so the limit is tested from both
    // sides.
    EXPECT_EQ(formatPicture(1.0, std::string(24, '#')), std::string(23, ' ') + "1");
    try {
        formatPicture(1.0, std::string(25, '#'));
        FAIL() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.code(), FaultCode::IllegalFunctionCall);
    }
}

TEST(FormatPicture, MalformedPictureIsAFault) {
    // In turn: nothing at all, a point without a digit place, a foreign character, a second point,
    // and a comma after the point.
    for (const std::string_view bad : {"", ".", "##a", "#.#.#", "#.#,#"}) {
        EXPECT_THROW(formatPicture(1.0, bad), Fault) << '"' << bad << '"';
    }
}

TEST(FormatPicture, ValueOutsideTheDoubleRangeIsAnOverflow) {
    for (const double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        try {
            formatPicture(value, picture::Amount);
            FAIL() << "no fault for " << value;
        } catch (const Fault& fault) {
            // The picture is valid here, so the code must be Overflow and not the one for a bad
            // picture.
            EXPECT_EQ(fault.code(), FaultCode::Overflow);
        }
    }
}

// ---- property: the digits shown are the exact value rounded to 16 digits, then half away
// from zero to the picture's decimals ----

// value = digits x 10^power; digits has no leading zeros ("0" for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int power = 0;
};

// Brings equal values to one form, which the field-by-field comparison below depends on. For
// example "00120" with power -2 becomes "12" with power -1; both are 1.2.
Decimal normalised(Decimal d) {
    const auto first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        // Zero keeps its sign, since a small negative value is expected to show as "-0.0000".
        return Decimal{d.negative, "0", 0};
    }
    d.digits.erase(0, first);
    // The loop stops in time because at least one digit is known not to be zero.
    while (d.digits.back() == '0') {
        d.digits.pop_back();
        ++d.power;
    }
    return d;
}

// Meaningful only for normalised operands: "10" with power 0 and "1" with power 1 would count as
// different.
bool operator==(const Decimal& a, const Decimal& b) {
    return a.negative == b.negative && a.digits == b.digits && a.power == b.power;
}

void PrintTo(const Decimal& d, std::ostream* os) {
    *os << (d.negative ? "-" : "+") << d.digits << "e" << d.power;
}

// glibc prints every digit of a double exactly; 780 places cover the longest subnormal.
Decimal exactExpansion(double value) {
    constexpr int Places = 780;
    std::vector<char> text(Places + 32);
    // The precision in the format repeats Places and has to change with it. The absolute value
    // keeps a minus out of text[0], which is read as the first digit.
    std::snprintf(text.data(), text.size(), "%.780e", std::fabs(value));
    std::string digits(1, text[0]);
    // text[1] is the decimal point, so the decimals start at index 2.
    digits.append(text.data() + 2, Places);
    const int exponent = std::atoi(std::strchr(text.data(), 'e') + 1);
    // Reading the digits as a whole number moves the point 780 places to the right, and the power
    // makes up for it.
    return normalised(Decimal{value < 0.0, digits, exponent - Places});
}

// Adds one to a string of decimal digits; the string grows by one digit on a carry out.
std::string plusOne(std::string digits) {
    // Works from the last digit: "199" turns its nines to zeros and stops at the 1, giving "200".
    // "999" runs out of digits and becomes "1000".
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return digits;
        }
        *it = '0';
    }
    return "1" + digits;
}

// Nearest 16 significant digits; an exact tie goes to even.
Decimal sixteenDigits(const Decimal& exact) {
    // The digits come in normalised, without padding zeros, so their count is the number of
    // significant digits.
    if (exact.digits.size() <= 16) {
        return exact;
    }
    const std::string kept = exact.digits.substr(0, 16);
    const std::string rest = exact.digits.substr(16);
    // A tie is a 5 with nothing but zeros after it; any later digit puts the value above the half.
    const bool tie = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
    // On a tie the last digit kept decides: odd goes up, even stays. Otherwise the first dropped
    // digit is enough.
    const bool up = tie ? (kept.back() - '0') % 2 == 1 : rest[0] >= '5';
    // Each dropped digit raises the power by one, so the kept digits retain their weight.
    const int power = exact.power + static_cast<int>(rest.size());
    // A carry out of sixteen nines gives a 1 with sixteen zeros, which normalising reduces to "1"
    // with a higher power.
    return normalised(Decimal{exact.negative, up ? plusOne(kept) : kept, power});
}

// The value as a count of 10^-decimals, rounded half away from zero on the digit string.
Decimal halfAwayAtDecimals(const Decimal& d, int decimals) {
    // Digits standing at 10^-decimals or above, and the first digit below.
    const int shift = d.power + decimals;
    // No digit stands below the last place shown, so there is nothing to round.
    if (shift >= 0) {
        return d;
    }
    const auto dropped = static_cast<std::size_t>(-shift);
    std::string whole;
    char firstDropped = '0';
    // For 0.03125 at 4 decimals the digits are "3125" with power -5: one is dropped, "312" stays
    // and the 5 makes it "313". For 0.00005 the only digit is dropped and whole is empty. When
    // more places are dropped than there are digits, the first dropped one is a zero and the value
    // rounds to 0.
    if (dropped <= d.digits.size()) {
        whole = d.digits.substr(0, d.digits.size() - dropped);
        firstDropped = d.digits[d.digits.size() - dropped];
    }
    if (whole.empty()) {
        whole = "0";
    }
    if (firstDropped >= '5') {
        whole = plusOne(whole);
    }
    return normalised(Decimal{d.negative, whole, -decimals});
}

// Reads the value back out of a field of any of the forms.
Decimal shownValue(const std::string& field, int* exponentShown) {
    // Blanks, commas and a leading "%" match none of the branches below and are passed over. The
    // result is not normalised; the caller does that.
    Decimal shown;
    std::string digits;
    int decimals = 0;
    bool afterPoint = false;
    *exponentShown = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '-') {
            shown.negative = true;
        } else if (c == '.') {
            afterPoint = true;
        } else if (c >= '0' && c <= '9') {
            digits += c;
            decimals += afterPoint ? 1 : 0;
        } else if (c == 'D') {
            // "D+05" gives 5. In "D+%3" the tens digit is lost, so 103 is returned: a value of 100
            // or more tells the caller that just the last digit is known.
            const std::string tail = field.substr(i + 1);
            const int magnitude =
                tail[1] == '%' ? 100 + (tail[2] - '0') : std::stoi(tail.substr(1));
            *exponentShown = tail[0] == '-' ? -magnitude : magnitude;
            // Leaving here keeps the exponent's digits out of the value's digits.
            break;
        }
    }
    shown.digits = digits;
    shown.power = -decimals;
    return shown;
}

struct PictureFacts {
    std::string_view text;
    int decimals;
    bool separators;
};

// Compares one field with the independent calculation. The trace names the value and the picture
// in whichever expectation fails.
void expectDigitsAgree(double value, const PictureFacts& facts) {
    SCOPED_TRACE(::testing::Message() << std::hexfloat << value << " under " << facts.text);
    const std::string field = formatPicture(value, facts.text);
    Decimal exact = exactExpansion(value);
    exact.negative = value < 0.0;
    const Decimal reduced = sixteenDigits(exact);

    int exponentShown = 0;
    Decimal shown = shownValue(field, &exponentShown);
    if (field.find('D') != std::string::npos) {
        // The exponent form shows all 16 digits; its exponent may have lost the tens digit.
        const int integerDigits = static_cast<int>(reduced.digits.size()) + reduced.power;
        // For 1.5e20 the digits are "15" with power 19, so 21 digits stand before the point and
        // the exponent is 5.
        const int exponent = integerDigits - 16;
        // DBL_MAX has 309 integer digits and so exponent 293. The field shows "%3", read as 103,
        // and only the final 3 can be compared. After that the calculated exponent replaces the
        // shown one, so the digits can still be checked.
        if (exponentShown >= 100) {
            EXPECT_EQ(exponent % 10, exponentShown - 100);
            exponentShown = exponent;
        }
        EXPECT_EQ(exponentShown, exponent);
        EXPECT_GE(integerDigits, 16);
        shown.power += exponentShown;
        // In this form the first character is "%" and the sign comes second.
        shown.negative = field[1] == '-';
        EXPECT_EQ(normalised(shown), reduced);
        return;
    }
    // The second rounding starts from the 16 digits, not from the exact value. A double just below
    // a half whose 16 digits are exactly the half therefore goes up.
    const Decimal rounded = halfAwayAtDecimals(reduced, facts.decimals);
    EXPECT_EQ(normalised(shown), normalised(rounded));
    // A "%" marks a field that outgrew its picture; without one the width must match exactly.
    if (field[0] != '%') {
        EXPECT_EQ(field.size(), facts.text.size());
    }
}

std::vector<double> spreadOfValues() {
    // A fixed seed gives the same values on each run with the same library, so a failure can be
    // repeated.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // The range runs from values too small to show at any of the pictures' decimals up to those
    // that need the exponent form.
    std::uniform_int_distribution<int> decade(-9, 24);
    std::uniform_int_distribution<std::uint64_t> bits;
    std::uniform_int_distribution<long long> fiveDecimals(0, 9'999'999'999LL);
    std::bernoulli_distribution negative(0.4);
    const auto sign = [&](double v) { return negative(random) ? -v : v; };

    std::vector<double> values;
    values.reserve(4000);
    for (int i = 0; i < 1500; ++i) {
        values.push_back(sign(mantissa(random) * std::pow(10.0, decade(random))));
    }
    for (int i = 0; i < 500; ++i) {
        // Any finite bit pattern: the whole range, subnormals included.
        double v = 0.0;
        // Infinities and NaNs are drawn again, because formatPicture raises a fault for them.
        do {
            const std::uint64_t pattern = bits(random);
            std::memcpy(&v, &pattern, sizeof v);
        } while (!std::isfinite(v));
        // No sign is added, as the random pattern already contains the sign bit.
        values.push_back(v);
    }
    for (int i = 0; i < 1000; ++i) {
        // x.xxxx5: the double is just above or below the half, its 16 digits are the half.
        const long long n = fiveDecimals(random) / 10 * 10 + 5;
        // The last of five decimals is always 5: a drawn 1234567 becomes 1234565, hence 12.34565.
        // The next line keeps six digits of it, for values below 10.
        values.push_back(sign(static_cast<double>(n) / 1e5));
        values.push_back(sign(static_cast<double>(n % 1'000'000) / 1e5));
    }
    for (int i = 0; i < 500; ++i) {
        // Exact binary halves and quarters at the places shown.
        values.push_back(sign(static_cast<double>(fiveDecimals(random)) / 32.0));
        // The exponent lies between -29 and 4, so these are powers of two from tiny fractions up
        // to 16.
        values.push_back(sign(std::ldexp(1.0, decade(random) - 20)));
    }
    // The steps run from 1e-320, a subnormal, to 1e303.
    for (int e = -320; e <= 308; e += 7) {
        values.push_back(sign(std::pow(10.0, e)));
    }
    return values;
}

TEST(FormatPicture, DigitsAreTheExactValueRoundedTwice) {
    const PictureFacts pictures[] = {{picture::Amount, 4, true},
                                     {picture::FuelEconomy, 1, true},
                                     {picture::Temperature, 0, true},
                                     {picture::Bases, 0, false}};
    for (const double value : spreadOfValues()) {
        for (const PictureFacts& facts : pictures) {
            expectDigitsAgree(value, facts);
        }
        // Asked after all four pictures, so the report shows how the failing value fares under
        // each.
        if (HasFailure()) {
            return;  // one value's report is enough
        }
    }
}

// ---- numberText ----

TEST(NumberText, IntegerHasABlankOrMinusThenItsDigits) {
    // The type int16_t selects the integer form, and the last two values are the ends of its
    // range. The digits of -32768 do not fit the type as a positive number.
    const std::pair<std::int16_t, std::string_view> cases[] = {
        {7, " 7"}, {0, " 0"}, {-1, "-1"}, {32767, " 32767"}, {-32768, "-32768"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(numberText(value), text) << value;
    }
}

TEST(NumberText, SingleHasSevenDigitsInFixedOrExponentForm) {
    // Seven places decide the form: 1e-7 fits in seven decimals and stays fixed, while 1.5e-7
    // would need eight and gets an exponent. 9.9999999f is already 10 as a float, so the text is "
    // 10".
    const std::pair<float, std::string_view> cases[] = {
        {0.0f, " 0"},
        {9.0f, " 9"},
        {-1.5f, "-1.5"},
        {0.5f, " .5"},
        {0.05f, " .05"},
        {0.1f, " .1"},
        {1234567.0f, " 1234567"},
        {1000000.0f, " 1000000"},
        {10000000.0f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {-12345678.0f, "-1.234568E+07"},
        {1e-7f, " .0000001"},
        {1.5e-7f, " 1.5E-07"},
        {0.00000001f, " 1E-08"},
        {3.4e38f, " 3.4E+38"},
        {9.9999999f, " 10"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(numberText(value), text) << value;
    }
}

TEST(NumberText, DigitTextsOfZeroToNine) {
    for (int d = 0; d <= 9; ++d) {
        EXPECT_EQ(numberText(static_cast<float>(d)), std::string(" ") + static_cast<char>('0' + d));
    }
}

// ---- parseNumber ----

struct ParseCase {
    std::string_view text;
    double value;
};

void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// The empty text gets a word of its own, so that its test name says what was read.
std::string parseCaseName(const ParseCase& c) {
    return "reads " + (c.text.empty() ? std::string("nothing") : std::string(c.text));
}

class ParseNumberTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseNumberTest, ReadsTheNumberAtTheStart) {
    const ParseCase& c = GetParam();
    const double value = parseNumber(c.text);
    EXPECT_EQ(value, c.value);
    // Zero and minus zero compare equal, so the sign needs its own check: "-0" and "-1E-400" must
    // both give a plain zero.
    EXPECT_FALSE(std::signbit(value));
}

// Blanks inside a number are skipped, and reading stops at the first character that cannot
// continue it, so "1.2.3" gives 1.2. A value too small for a double becomes zero without a fault.
INSTANTIATE_TEST_SUITE_P(Examples, ParseNumberTest,
                         ::testing::Values(ParseCase{"12.5", 12.5}, ParseCase{"1.2.3", 1.2},
                                           ParseCase{" 4 2", 42.0}, ParseCase{"12AB", 12.0},
                                           ParseCase{"1E3", 1000.0}, ParseCase{"2d2", 200.0},
                                           ParseCase{"E5", 0.0}, ParseCase{"", 0.0},
                                           ParseCase{".", 0.0}, ParseCase{"-", 0.0},
                                           ParseCase{"A", 0.0}, ParseCase{"1E-400", 0.0},
                                           ParseCase{"-0", 0.0}, ParseCase{"-1E-400", 0.0}),
                         testing::namedBy(parseCaseName));

// An exponent without digits is ignored, so "1E+" is 1. A zero stays zero however large its
// exponent. After "&" the digits are octal, and " &18" stops before the 8 and gives 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseNumberTest,
    ::testing::Values(ParseCase{"+7", 7.0}, ParseCase{"\t1\r\n2 . 5", 12.5}, ParseCase{".5", 0.5},
                      ParseCase{"5.", 5.0}, ParseCase{"0.1", 0.1}, ParseCase{"1e", 1.0},
                      ParseCase{"1E+", 1.0}, ParseCase{"1 e - 2", 0.01}, ParseCase{"1E2E3", 100.0},
                      ParseCase{"12+3", 12.0}, ParseCase{"000123", 123.0},
                      ParseCase{"0.000123", 0.000123}, ParseCase{"0E99999999999", 0.0},
                      ParseCase{"1E-99999999999", 0.0},
                      ParseCase{"1.7976931348623157E308", DBL_MAX},
                      ParseCase{"4.9406564584124654E-324",
                                std::numeric_limits<double>::denorm_min()},
                      ParseCase{"2.2250738585072011e-308", 2.2250738585072011e-308},
                      // Nearest double: a tie between two doubles goes to even.
                      ParseCase{"9007199254740993", 9007199254740992.0}, ParseCase{"&H1F", 31.0},
                      ParseCase{"&h1f", 31.0}, ParseCase{"&O17", 15.0}, ParseCase{"&17", 15.0},
                      ParseCase{" &18", 1.0}),
    testing::namedBy(parseCaseName));

// These are kept apart because the parameterised test refuses any result with its sign bit set.
TEST(ParseNumber, NegativeValues) {
    EXPECT_EQ(parseNumber("-2.5"), -2.5);
    EXPECT_EQ(parseNumber(" - 1 E 3"), -1000.0);
}

// 1.8E308 lies just above the largest double. In the last text neither the digits nor the exponent
// is too large alone, but together they are.
TEST(ParseNumber, MagnitudeBeyondTheDoubleRangeIsAnOverflow) {
    for (const std::string_view text :
         {"1E400", "-1E400", "1.8E308", "1E99999999999", "99999999999999999999999999999E300"}) {
        try {
            parseNumber(text);
            FAIL() << "no fault for " << text;
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), FaultCode::Overflow) << text;
        }
    }
}

TEST(ParseNumber, OverflowLeavesTheReceivingVariableAsItWas) {
    double amount = 5.0;
    // The fault leaves parseNumber before the assignment takes place, and oneStep reports the
    // abandoned step as false.
    EXPECT_FALSE(oneStep([&] { amount = parseNumber("1E400"); }));
    EXPECT_EQ(amount, 5.0);
}

TEST(ParseNumber, ReadsBackEveryFormattedDigitForm) {
    // What the program prints with 16 digits reads back as the nearest double to those
    // digits, through an exponent and a long fraction alike.
    EXPECT_EQ(parseNumber("1500000000000000.0000D+05"), 1.5e20);
    // These digits go far beyond 16, yet the result must still be the double nearest to them.
    EXPECT_EQ(parseNumber("0.1000000000000000055511151231257827"), 0.1);
}

}  // namespace
}  // namespace mensurator
