/*
 * Checks how long the program may sleep between polls and when a blink changes phase, by calling
 * plain functions with made-up time points, so no case waits on a real clock.
 */
#include "vt/idle_policy.hpp"

#include <gtest/gtest.h>

namespace mensurator::idle {
namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

const Clock::time_point T0{std::chrono::seconds(1000)};

TEST(IdlePolicy, SleepsFromTheSecondEmptyPollAfterAKey) {
    EXPECT_FALSE(maySleep(0));
    EXPECT_TRUE(maySleep(1));
    EXPECT_TRUE(maySleep(EmptyPollsBeforeWaiting));
}

struct TimeoutCase {
    const char* what;
    Timers timers;
    // nullopt sets no limit, while zero means not to wait; the two must stay apart.
    std::optional<milliseconds> expected;
};

class PollTimeout : public ::testing::TestWithParam<TimeoutCase> {};

TEST_P(PollTimeout, SleepsUntilTheEarliestTimer) {
    const auto& c = GetParam();
    EXPECT_EQ(sleepLimit(c.timers, T0), c.expected) << c.what;
}

// Cutting 39.001 ms to 39 would wake 1 µs early with nothing due, hence 40. A timer 5 ms in the
// past gives 0, not a negative wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, PollTimeout,
    ::testing::Values(
        TimeoutCase{"no timer: until input or a signal", {}, std::nullopt},
        TimeoutCase{"the blink", {T0 + milliseconds(200), {}, {}}, milliseconds(200)},
        TimeoutCase{"the Esc timeout", {{}, T0 + milliseconds(40), {}}, milliseconds(40)},
        TimeoutCase{"the Alt sample", {{}, {}, T0 + milliseconds(10)}, milliseconds(10)},
        TimeoutCase{"the earliest of all",
                    {T0 + milliseconds(200), T0 + milliseconds(40), T0 + milliseconds(10)},
                    milliseconds(10)},
        TimeoutCase{"rounded up, so it is due on waking",
                    {{}, T0 + microseconds(39'001), {}},
                    milliseconds(40)},
        TimeoutCase{"already due", {T0 - milliseconds(5), {}, {}}, milliseconds(0)}));

// A phase includes its start and excludes its end. A full cycle is two half periods, so 1.875 Hz
// puts one half period near 266.7 ms.
TEST(Blink, AlternatesAtThePcRate) {
    EXPECT_TRUE(blinkOnAt(T0, T0));
    EXPECT_TRUE(blinkOnAt(T0, T0 + BlinkHalfPeriod - microseconds(1)));
    EXPECT_FALSE(blinkOnAt(T0, T0 + BlinkHalfPeriod));
    EXPECT_TRUE(blinkOnAt(T0, T0 + 2 * BlinkHalfPeriod));
    const double hertz = 1.0 / std::chrono::duration<double>(2 * BlinkHalfPeriod).count();
    EXPECT_NEAR(hertz, 1.875, 0.001);
}

// Asked exactly on a toggle, the function gives the following one, so the answer lies ahead of the
// time passed in.
TEST(Blink, NextToggleIsTheEndOfThePhase) {
    EXPECT_EQ(nextBlinkToggle(T0, T0), T0 + BlinkHalfPeriod);
    EXPECT_EQ(nextBlinkToggle(T0, T0 + BlinkHalfPeriod), T0 + 2 * BlinkHalfPeriod);
    EXPECT_EQ(nextBlinkToggle(T0, T0 + 3 * BlinkHalfPeriod + milliseconds(1)),
              T0 + 4 * BlinkHalfPeriod);
}

}  // namespace
}  // namespace mensurator::idle
