/*
 * Checks that quotedText makes untrusted text fit to print: it puts the text in quotes, writes
 * control and non-ASCII bytes as \x and two uppercase hex digits, and cuts long input, marking the
 * cut with dots after the closing quote.
 */
#include "codepage/quoted_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mensurator {
namespace {

struct QuotedCase {
    const char* name;
    std::string text;
    std::string quoted;
};

class QuotedTextTest : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedTextTest, ShowsNothingATerminalWouldActOn) {
    EXPECT_EQ(quotedText(GetParam().text), GetParam().quoted);
}

// The limit is 40 bytes of input, not of output: 39 letters and an escape byte make 40, so \x1B is
// written whole and the rest is dropped. Exactly 40 bytes get no dots. Texts holding a NUL need an
// explicit length, or the string would end there.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTextTest,
    ::testing::Values(
        QuotedCase{"Plain", "xterm-256color", "\"xterm-256color\""},
        QuotedCase{"Empty", "", "\"\""},
        QuotedCase{"EscapeSequences", "x\x1b[2J\x1b]2;PWNED\a", "\"x\\x1B[2J\\x1B]2;PWNED\\x07\""},
        QuotedCase{"DeleteAndC1", std::string("a\x7f\x9b\x85", 4), "\"a\\x7F\\x9B\\x85\""},
        QuotedCase{"Utf8Bytes", "caf\xc3\xa9", "\"caf\\xC3\\xA9\""},
        QuotedCase{"Nul", std::string("a\0b", 3), "\"a\\x00b\""},
        QuotedCase{"ExactlyTheLimit", std::string(40, 'x'), "\"" + std::string(40, 'x') + "\""},
        QuotedCase{"CutAfterTheLimit", std::string(4096, 'x'),
                   "\"" + std::string(40, 'x') + "\"..."},
        QuotedCase{"CutInsideAnEscape", std::string(39, 'x') + "\x1b[31m",
                   "\"" + std::string(39, 'x') + "\\x1B\"..."}),
    [](const ::testing::TestParamInfo<QuotedCase>& quoted) {
        return std::string(quoted.param.name);
    });

}  // namespace
}  // namespace mensurator
