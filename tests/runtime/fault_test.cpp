#include "runtime/fault.hpp"

#include <gtest/gtest.h>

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

TEST(FaultPolicy, AbandonsTheFaultyStepAndTheNextStepRuns) {
    std::string done;
    const bool first = faultPolicy([&] {
        done += "a";
        raiseFault(FaultCode::Overflow);
        done += "never";
    });
    const bool second = faultPolicy([&] { done += "b"; });
    EXPECT_EQ(done, "ab");
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
}

TEST(FaultPolicy, AbsorbsEveryFaultCode) {
    for (FaultCode code :
         {FaultCode::IllegalFunctionCall, FaultCode::Overflow, FaultCode::DivisionByZero}) {
        EXPECT_NO_THROW(faultPolicy([code] { raiseFault(code); }));
    }
}

// Only faults are the program's business; anything else is a bug or the end of a test run.
TEST(FaultPolicy, LetsEverythingElseThrough) {
    EXPECT_THROW(faultPolicy([] { throw ScriptEnded{}; }), ScriptEnded);
    EXPECT_THROW(faultPolicy([] { throw std::logic_error("bug"); }), std::logic_error);
    EXPECT_THROW(faultPolicy([] { throw std::out_of_range("bug"); }), std::out_of_range);
    EXPECT_THROW(faultPolicy([] { throw 42; }), int);
}

}  // namespace
}  // namespace mensurator
