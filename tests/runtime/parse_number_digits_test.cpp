#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/number_text.hpp"

namespace mensurator {
namespace {

// Every digit typed counts: the value is the double nearest to the whole text, and a text
// exactly halfway between two doubles reads as the one whose last bit is 0.
struct DigitsCase {
    std::string name;
    std::string text;
    double value;
};

void PrintTo(const DigitsCase& c, std::ostream* os) {
    *os << c.name;
}

// 1 + 2^-53, halfway between 1 and the next double, written out in full: 54 digits.
const std::string HalfwayAboveOne = "1.00000000000000011102230246251565404236316680908203125";

// The digits of 5^n: 2^-n is 5^n / 10^n.
std::string digitsOfPowerOfFive(int n) {
    std::string digits = "1";  // least significant digit first while multiplying
    for (int i = 0; i < n; ++i) {
        int carry = 0;
        for (char& d : digits) {
            const int product = (d - '0') * 5 + carry;
            d = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        if (carry > 0) {
            digits.push_back(static_cast<char>('0' + carry));
        }
    }
    return {digits.rbegin(), digits.rend()};
}

// 2^-1075, halfway between 0 and the smallest subnormal: 752 significant digits.
std::string halfwayBelowTheSmallestSubnormal() {
    constexpr int Places = 1075;
    const std::string digits = digitsOfPowerOfFive(Places);
    return "0." + std::string(Places - digits.size(), '0') + digits;
}

std::vector<DigitsCase> digitsCases() {
    const double denormMin = std::numeric_limits<double>::denorm_min();
    return {
        // 2^54 + 2: doubles there are 4 apart.
        {"SeventeenDigitsHalfwayToEvenBelow", "18014398509481986", 0x1p54},
        {"SeventeenDigitsPastHalfway", "18014398509481987", 0x1.0000000000001p54},
        {"SeventeenDigitsHalfwayToEvenAbove", "18014398509481990", 0x1.0000000000002p54},
        // 2^57 + 16: doubles there are 32 apart.
        {"EighteenDigitsHalfwayToEvenBelow", "144115188075855888", 0x1p57},
        {"EighteenDigitsPastHalfway", "144115188075855889", 0x1.0000000000001p57},
        {"EighteenDigitsHalfwayToEvenAbove", "144115188075855920", 0x1.0000000000002p57},
        // 2^60 + 128: doubles there are 256 apart; the nineteenth digit alone tips the tie.
        {"NineteenDigitsHalfwayToEvenBelow", "1152921504606847104", 0x1p60},
        {"NineteenthDigitTipsPastHalfway", "1152921504606847105", 0x1.0000000000001p60},
        {"NineteenDigitsHalfwayToEvenAbove", "1152921504606847360", 0x1.0000000000002p60},
        {"NineteenDigitsWithBlanksBetween", " 1 152 921 504 606 847 105", 0x1.0000000000001p60},
        {"NineteenDigitFraction", "0.0001234567890123456789", 0x1.02e85be180b74p-13},
        {"SixtyDigitsHalfwayToEven", HalfwayAboveOne + "000000", 1.0},
        {"SixtyDigitsJustBelowHalfway",
         "1.00000000000000011102230246251565404236316680908203124999999", 1.0},
        {"SixtyDigitsJustPastHalfway", HalfwayAboveOne + "000001", 0x1.0000000000001p0},
        {"FiftyFiveDigitsJustPastHalfway", HalfwayAboveOne + "1", 0x1.0000000000001p0},
        {"NegativeSixtyDigitsJustPastHalfway", "-" + HalfwayAboveOne + "000001",
         -0x1.0000000000001p0},
        {"SixtyDigitsPastHalfwayBehindAnExponent",
         "100.000000000000011102230246251565404236316680908203125000001E-2", 0x1.0000000000001p0},
        {"ThousandDigitsTheLastTipsTheTie", HalfwayAboveOne + std::string(950, '0') + "1",
         0x1.0000000000001p0},
        {"ThousandDigitsHalfwayToEven", HalfwayAboveOne + std::string(951, '0'), 1.0},
        {"ThreeHundredNinesBeforeThePoint", std::string(300, '9'), 1e300},
        {"ThreeHundredNinesAfterThePoint", "0." + std::string(300, '9'), 1.0},
        {"HalfTheSmallestSubnormalToEvenZero", halfwayBelowTheSmallestSubnormal(), 0.0},
        {"JustPastHalfTheSmallestSubnormal", halfwayBelowTheSmallestSubnormal() + "1", denormMin},
    };
}

class ParseNumberDigitsTest : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(ParseNumberDigitsTest, ReadsTheNearestDouble) {
    EXPECT_EQ(parseNumber(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(DigitCounts, ParseNumberDigitsTest, ::testing::ValuesIn(digitsCases()),
                         [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace mensurator
