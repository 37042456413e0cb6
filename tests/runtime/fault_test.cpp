#include "runtime/fault.hpp"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

namespace mensurator {
namespace {

// Stands for the end of a test's scripted keyboard, which lives a layer above.
struct ScriptEnded {};

TEST(Fault, CarriesTheRuntimeErrorNumberAndMessage) {
    const Fault illegal(FaultCode::IllegalFunctionCall);
    EXPECT_EQ(static_cast<int>(illegal.code()), 5);
    EXPECT_STREQ(illegal.what(), "Illegal function call");
    EXPECT_EQ(static_cast<int>(FaultCode::Overflow), 6);
    EXPECT_EQ(static_cast<int>(FaultCode::DivisionByZero), 11);
}

TEST(OneStep, AbandonsTheFaultyStepAndTheNextStepRuns) {
    std::string done;
    const bool first = oneStep([&] {
        done += "a";
        raiseFault(FaultCode::Overflow);
        done += "never";
    });
    const bool second = oneStep([&] { done += "b"; });
    EXPECT_EQ(done, "ab");
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST(OneStep, AbsorbsEveryFaultCode) {
    for (FaultCode code :
         {FaultCode::IllegalFunctionCall, FaultCode::Overflow, FaultCode::DivisionByZero}) {
        EXPECT_NO_THROW(oneStep([code] { raiseFault(code); }));
    }
}

// Only faults are the program's business; anything else is a bug or the end of a test run.
TEST(OneStep, LetsEverythingElseThrough) {
    EXPECT_THROW(oneStep([] { throw ScriptEnded{}; }), ScriptEnded);
    EXPECT_THROW(oneStep([] { throw std::logic_error("bug"); }), std::logic_error);
    EXPECT_THROW(oneStep([] { throw std::out_of_range("bug"); }), std::out_of_range);
    EXPECT_THROW(oneStep([] { throw 42; }), int);
}

// Every lookup by number follows this one rule, so a bad number is a fault like any other.
TEST(ItemAt, CountsFromOneAndFaultsOutsideTheTable) {
    const std::array<int, 3> table{10, 20, 30};
    EXPECT_EQ(itemAt(table, 1), 10);
    EXPECT_EQ(itemAt(table, 3), 30);
    for (const int outside : {0, 4, -1}) {
        try {
            itemAt(table, outside);
            ADD_FAILURE() << outside << " was looked up";
        } catch (const Fault& fault) {
            EXPECT_EQ(fault.code(), FaultCode::IllegalFunctionCall) << outside;
        }
    }
}

}  // namespace
}  // namespace mensurator
