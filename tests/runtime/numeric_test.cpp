/*
 * Checks how long double values are narrowed to a 16-bit integer and to double, and how they are
 * divided, at the ties, range limits and special values where an error would show. Rounding and
 * overflow cases for the integer are tables run through parameterized suites, with test names
 * built from the values. Refusals go through one helper that turns a thrown Fault into its code,
 * so they are compared like ordinary results.
 */
#include "runtime/numeric.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <limits>
#include <string>

#include "runtime/fault.hpp"
#include "support/case_names.hpp"

namespace mensurator {
namespace {

// A call that returns normally records a non-fatal failure, since FAIL() cannot be used in a
// function that returns a value. Exceptions other than Fault pass through to the test framework.
FaultCode faultOf(auto&& call) {
    try {
        call();
    } catch (const Fault& fault) {
        return fault.code();
    }
    ADD_FAILURE() << "no fault raised";
    return FaultCode{};
}

struct RoundCase {
    long double value;
    int expected;
};

class ToInt16 : public ::testing::TestWithParam<RoundCase> {};

// "2.5 to 2", "-32768.5 to -32768": the value and what it rounds to.
std::string roundingName(const RoundCase& c) {
    return testing::shortestText(static_cast<double>(c.value)) + " to " +
           std::to_string(c.expected);
}

std::string overflowName(long double value) {
    return testing::shortestText(static_cast<double>(value));
}

TEST_P(ToInt16, RoundsToNearestWithTiesToEven) {
    EXPECT_EQ(toInt16(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ties, ToInt16,
                         ::testing::Values(RoundCase{2.5L, 2}, RoundCase{3.5L, 4},
                                           RoundCase{-2.5L, -2}, RoundCase{-3.5L, -4},
                                           RoundCase{0.5L, 0}, RoundCase{-0.5L, 0},
                                           RoundCase{1.5L, 2}),
                         testing::namedBy(roundingName));
INSTANTIATE_TEST_SUITE_P(NotTies, ToInt16,
                         ::testing::Values(RoundCase{2.4999L, 2}, RoundCase{2.5001L, 3},
                                           RoundCase{-2.6L, -3}, RoundCase{0.0L, 0},
                                           RoundCase{80.0L, 80}),
                         testing::namedBy(roundingName));
// The limit applies to the rounded value: -32768.5 lies between -32769 and -32768 and goes to the
// even -32768, which still fits.
INSTANTIATE_TEST_SUITE_P(Limits, ToInt16,
                         ::testing::Values(RoundCase{32767.4L, 32767}, RoundCase{32766.5L, 32766},
                                           RoundCase{-32768.0L, -32768},
                                           RoundCase{-32768.5L, -32768},
                                           RoundCase{-32767.5L, -32768}),
                         testing::namedBy(roundingName));

class ToInt16Overflow : public ::testing::TestWithParam<long double> {};

TEST_P(ToInt16Overflow, RaisesOverflow) {
    EXPECT_EQ(faultOf([] { static_cast<void>(toInt16(GetParam())); }), FaultCode::Overflow);
}

// 32767.5 is a tie whose even neighbour is 32768, one past the top; -32768.6 rounds to -32769, one
// below the bottom.
INSTANTIATE_TEST_SUITE_P(Cases, ToInt16Overflow,
                         ::testing::Values(32767.5L, 32768.0L, -32768.6L, -32769.0L, 1e10L, -1e10L,
                                           std::numeric_limits<long double>::quiet_NaN(),
                                           std::numeric_limits<long double>::infinity(),
                                           -std::numeric_limits<long double>::infinity()),
                         testing::namedBy(overflowName));

TEST(ToInt16, IgnoresTheFloatingPointRoundingMode) {
    const int saved = std::fegetround();
    std::fesetround(FE_UPWARD);
    // volatile keeps the compiler from working out the conversion ahead of time, before the upward
    // mode is in force. A conversion that followed that mode would give 3.
    volatile long double tie = 2.5L;
    const int rounded = toInt16(tie);
    // Put back before the check, so that neither the assertion nor later tests run with upward
    // rounding.
    std::fesetround(saved);
    EXPECT_EQ(rounded, 2);
}

TEST(ToDouble, RoundsToTheNearestDouble) {
    EXPECT_EQ(toDouble(0.1L), 0.1);
    EXPECT_EQ(toDouble(static_cast<long double>(DBL_MAX)), DBL_MAX);
    // Far below half the smallest subnormal double, so it becomes zero; underflow raises no fault,
    // unlike overflow.
    EXPECT_EQ(toDouble(1e-400L), 0.0);
}

TEST(ToDouble, RaisesOverflowBeyondTheDoubleRangeAndForNaN) {
    EXPECT_EQ(faultOf([] { static_cast<void>(toDouble(1e309L)); }), FaultCode::Overflow);
    EXPECT_EQ(faultOf([] { static_cast<void>(toDouble(-1e309L)); }), FaultCode::Overflow);
    EXPECT_EQ(
        faultOf([] { static_cast<void>(toDouble(std::numeric_limits<long double>::quiet_NaN())); }),
        FaultCode::Overflow);
}

TEST(Divide, DividesInExtendedPrecisionAndRefusesZero) {
    EXPECT_EQ(divide(7.0L, 2.0L), 3.5L);
    EXPECT_EQ(toDouble(divide(1.0L, 3.0L)), 1.0 / 3.0);
    EXPECT_EQ(faultOf([] { static_cast<void>(divide(1.0L, 0.0L)); }), FaultCode::DivisionByZero);
    // A negative zero divisor counts as zero, and a zero dividend does not change the fault.
    EXPECT_EQ(faultOf([] { static_cast<void>(divide(0.0L, -0.0L)); }), FaultCode::DivisionByZero);
}

}  // namespace
}  // namespace mensurator
