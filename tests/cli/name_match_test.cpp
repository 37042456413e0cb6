/*
 * Checks name matching in its two steps: typed UTF-8 is first reduced to a comparable key, then
 * that key is held against the names and symbols of a small candidate list. An exact name or a
 * symbol wins over the start of a name, and a start wins over a part from the middle. Candidates
 * found by a weaker rule are not added to those of a stronger one, so each case expects both the
 * indexes and the rule that gave them.
 */
#include "cli/name_match.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/case_names.hpp"

namespace mensurator::cli {
namespace {

struct Comparable {
    const char* name;
    std::string typed;
    std::string key;  // code page 437
};

class ComparableForm : public ::testing::TestWithParam<Comparable> {};

TEST_P(ComparableForm, OfTypedText) {
    EXPECT_EQ(comparableTyped(GetParam().typed), GetParam().key);
}

INSTANTIATE_TEST_SUITE_P(
    Typed, ComparableForm,
    ::testing::Values(
        Comparable{"case and blanks do not count", " Us  MPG\t", "usmpg"},
        Comparable{"the superscript two", "Inch\xC2\xB2", "inch2"},
        Comparable{"the superscript three, which the code page lacks", "m\xC2\xB3", "m3"},
        Comparable{"the arrow's stand-ins", "a->b>c",
                   "a\x1A"
                   "b\x1A"
                   "c"},
        Comparable{"the arrow itself", "a \xE2\x86\x92 b",
                   "a\x1A"
                   "b"},
        Comparable{"the degree sign",
                   "\xC2\xB0"
                   "C",
                   "\xF8"
                   "c"},
        Comparable{"American spellings", "Kilometer Milliliter", "kilometremillilitre"},
        Comparable{"a byte that begins nothing", "in\xFF", std::string("in\0", 3)},
        Comparable{"a cut sequence", "in\xC2", std::string("in\0", 3)},
        Comparable{"an overlong slash", "km\xC0\xAFh", std::string("km\0\0h", 5)},
        Comparable{"an overlong arrow stand-in", "us mpg \xE0\x80\xBE km",
                   std::string("usmpg\0\0\0km", 10)},
        Comparable{"an overlong four-byte form", "\xF0\x80\x81\x81", std::string(4, '\0')},
        Comparable{"a surrogate", "\xED\xA0\x80", std::string(3, '\0')},
        Comparable{"beyond U+10FFFF", "\xF4\x90\x80\x80", std::string(4, '\0')},
        Comparable{"a control", "in\x1B[2J", std::string("in\0[2j", 6)}),
    mensurator::testing::NameOfCase{});

struct Matched {
    const char* name;
    std::string typed;
    // Positions in Candidates, in ascending order; empty when nothing matches.
    std::vector<std::size_t> indexes;
    MatchRule rule;
};

// Names "metre" (0), "metre/second" (1), "millimetre" (2), "cubic metre" (3); symbol "m" of
// 0 and 3, "mm" of 2.
const std::vector<Nameable> Candidates{
    nameableOf("Metre", std::vector<std::string_view>{"m"}),
    nameableOf("Metre/second", {}),
    nameableOf("Millimetre", std::vector<std::string_view>{"mm"}),
    nameableOf("Cubic Metre", std::vector<std::string_view>{"M"}),
};

class MatchRules : public ::testing::TestWithParam<Matched> {};

TEST_P(MatchRules, FirstRuleThatMatchesDecides) {
    const NameMatch match = matchTypedName(GetParam().typed, Candidates);
    EXPECT_EQ(match.indexes, GetParam().indexes);
    // Without a match the rule is not compared, so the one given in the "parsec" case is only a
    // filler.
    if (!GetParam().indexes.empty()) {
        EXPECT_EQ(match.rule, GetParam().rule);
    }
}

// "m" starts three names but is a symbol of 0 and 3, so only these are found. "me" is no symbol
// and starts 0 and 1, which leaves out 2 and 3 though both contain it. "cmetre" is found inside
// "cubicmetre", across the blank that the key drops.
INSTANTIATE_TEST_SUITE_P(
    Rules, MatchRules,
    ::testing::Values(
        Matched{"an exact name beats the names it starts", "metre", {0}, MatchRule::ExactName},
        Matched{"a symbol", "MM", {2}, MatchRule::Symbol},
        Matched{"a symbol of two is both", "m", {0, 3}, MatchRule::Symbol},
        Matched{"the start of one name", "metre/s", {1}, MatchRule::Start},
        Matched{"the start of two names", "me", {0, 1}, MatchRule::Start},
        Matched{"a part of names", "cmetre", {3}, MatchRule::Part},
        Matched{"a part of several", "tre", {0, 1, 2, 3}, MatchRule::Part},
        Matched{"nothing", "parsec", {}, MatchRule::Part}),
    mensurator::testing::NameOfCase{});

}  // namespace
}  // namespace mensurator::cli
