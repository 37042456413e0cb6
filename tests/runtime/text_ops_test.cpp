/*
 * Checks character repetition and upper-casing at their edges, byte by byte. Both suites draw on
 * one case type that holds the operation as a callable, so it runs, and may throw, inside the test
 * body and not while the cases are being built.
 */
#include "runtime/text_ops.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "runtime/fault.hpp"
#include "support/case_names.hpp"

namespace mensurator {
namespace {

struct TextCase {
    const char* what;
    std::function<std::string()> operation;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class TextOpsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextOpsTest, GivesTheTextOfTheEdge) {
    EXPECT_EQ(GetParam().operation(), GetParam().expected);
}

// 196 is 0xC4, and 256 + 'A' is 321, whose low 8 bits are 65, 'A' again. Bytes 0x81 and 0xE1 must
// come through upper-casing as they are.
INSTANTIATE_TEST_SUITE_P(
    Edges, TextOpsTest,
    ::testing::Values(TextCase{"repeat 0", [] { return repeatChar(0, 'x'); }, ""},
                      TextCase{"repeat code", [] { return repeatChar(3, 196); }, "\xC4\xC4\xC4"},
                      TextCase{"repeat low 8 bits", [] { return repeatChar(2, 256 + 'A'); }, "AA"},
                      TextCase{"upper a-z only", [] { return upperCase("az AZ09{`\x81\xE1"); },
                               "AZ AZ09{`\x81\xE1"}),
    testing::namedBy(&TextCase::what));

class TextOpsFaultTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextOpsFaultTest, IsAnIllegalFunctionCall) {
    // Still holding this text at the end shows that the throw came before any assignment.
    std::string result = "unchanged";
    try {
        result = GetParam().operation();
        FAIL() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.code(), FaultCode::IllegalFunctionCall);
    }
    EXPECT_EQ(result, "unchanged");
}

INSTANTIATE_TEST_SUITE_P(Faults, TextOpsFaultTest,
                         ::testing::Values(TextCase{"repeat negative",
                                                    [] { return repeatChar(-1, 'x'); }, ""}),
                         testing::namedBy(&TextCase::what));

}  // namespace
}  // namespace mensurator
