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

INSTANTIATE_TEST_SUITE_P(
    Edges, TextOpsTest,
    ::testing::Values(
        TextCase{"left 0", [] { return leftText("abc", 0); }, ""},
        TextCase{"left 2", [] { return leftText("abc", 2); }, "ab"},
        TextCase{"left beyond the length", [] { return leftText("abc", 9); }, "abc"},
        TextCase{"right 0", [] { return rightText("abc", 0); }, ""},
        TextCase{"right 2", [] { return rightText("abc", 2); }, "bc"},
        TextCase{"right beyond the length", [] { return rightText("abc", 9); }, "abc"},
        TextCase{"mid inside", [] { return midText("abcdef", 2, 3); }, "bcd"},
        TextCase{"mid rest by 32767", [] { return midText("abcdef", 3, 32767); }, "cdef"},
        TextCase{"mid at the last", [] { return midText("abc", 3, 1); }, "c"},
        TextCase{"mid beyond the length", [] { return midText("abc", 4, 1); }, ""},
        TextCase{"mid of nothing", [] { return midText("abc", 2, 0); }, ""},
        TextCase{"char of 0", [] { return charOfCode(0); }, std::string(1, '\0')},
        TextCase{"char of 255", [] { return charOfCode(255); }, "\xFF"},
        TextCase{"repeat 0", [] { return repeatChar(0, 'x'); }, ""},
        TextCase{"repeat code", [] { return repeatChar(3, 196); }, "\xC4\xC4\xC4"},
        TextCase{"repeat low 8 bits", [] { return repeatChar(2, 256 + 'A'); }, "AA"},
        TextCase{"repeat first char", [] { return repeatChar(3, "xyz"); }, "xxx"},
        TextCase{"repeat text 0", [] { return repeatChar(0, "x"); }, ""},
        TextCase{"upper a-z only", [] { return upperCase("az AZ09{`\x81\xE1"); },
                 "AZ AZ09{`\x81\xE1"}),
    testing::namedBy(&TextCase::what));

TEST(TextOps, CodeOfTheFirstCharacterIsUnsigned) {
    EXPECT_EQ(codeOfChar("A"), 65);
    EXPECT_EQ(codeOfChar("\xDB!"), 219);
}

TEST(TextOps, EqualityIsByteForByte) {
    EXPECT_TRUE(textEquals("Inch", "Inch"));
    EXPECT_FALSE(textEquals("Inch", "inch"));
    EXPECT_FALSE(textEquals("Inch", "Inch "));
    EXPECT_TRUE(textEquals("", ""));
    EXPECT_FALSE(textEquals(std::string_view("a\0b", 3), std::string_view("a\0c", 3)));
}

class TextOpsFaultTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextOpsFaultTest, IsAnIllegalFunctionCall) {
    std::string result = "unchanged";
    try {
        result = GetParam().operation();
        FAIL() << "no fault";
    } catch (const Fault& fault) {
        EXPECT_EQ(fault.code(), FaultCode::IllegalFunctionCall);
    }
    EXPECT_EQ(result, "unchanged");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, TextOpsFaultTest,
    ::testing::Values(TextCase{"left negative", [] { return leftText("abc", -1); }, ""},
                      TextCase{"right negative", [] { return rightText("abc", -1); }, ""},
                      TextCase{"mid at 0", [] { return midText("abc", 0, 1); }, ""},
                      TextCase{"mid negative count", [] { return midText("abc", 1, -1); }, ""},
                      TextCase{"mid beyond, negative count", [] { return midText("abc", 9, -1); },
                               ""},
                      TextCase{"char of -1", [] { return charOfCode(-1); }, ""},
                      TextCase{"char of 256", [] { return charOfCode(256); }, ""},
                      TextCase{"code of empty", [] { return std::to_string(codeOfChar("")); }, ""},
                      TextCase{"repeat negative", [] { return repeatChar(-1, 'x'); }, ""},
                      TextCase{"repeat of empty", [] { return repeatChar(2, ""); }, ""},
                      TextCase{"repeat text negative", [] { return repeatChar(-1, "x"); }, ""}),
    testing::namedBy(&TextCase::what));

}  // namespace
}  // namespace mensurator
