/*
 * Looks typed names up among the entries of all categories at once and compares what comes back
 * with a written-down answer. Names that must lead to a single entry are checked against that
 * entry, while ambiguous, unknown and malformed ones are checked only by how many candidates they
 * leave. The expected entries are pairs of a category and a position counted from 1, so reordering
 * a category's list means changing them here.
 */
#include "cli/entry_lookup.hpp"

#include <gtest/gtest.h>

#include <string>

#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {
namespace {

struct UniqueName {
    const char* what;
    std::string typed;
    EntryRef entry;
};

class LookUpOneEntry : public ::testing::TestWithParam<UniqueName> {};

TEST_P(LookUpOneEntry, FindsIt) {
    const EntryLookup lookup = lookUpEntry(GetParam().typed);
    // This has to stop the test, because front() on an empty list of matches is undefined.
    ASSERT_TRUE(lookup.unique()) << GetParam().what << ": " << lookup.matches.size();
    EXPECT_EQ(lookup.matches.front(), GetParam().entry) << GetParam().what;
}

// "inch" starts both Inch and its square, yet the exact name settles it for Length. "foo" is
// neither a symbol nor the start of a name, so being inside "Cubic Foot" is enough. The degree
// sign stands in a literal of its own because F is a hexadecimal digit and would be read into the
// escape before it.
INSTANTIATE_TEST_SUITE_P(
    NamesAndPrefixes, LookUpOneEntry,
    ::testing::Values(
        UniqueName{"an exact name beats the longer names it starts", "inch", {category::Length, 6}},
        UniqueName{"case does not count", "INCH", {category::Length, 6}},
        UniqueName{"2 for the superscript two", "inch2", {category::Area, 6}},
        UniqueName{"the superscript two itself", "inch\xc2\xb2", {category::Area, 6}},
        UniqueName{"an unambiguous prefix", "fath", {category::Length, 9}},
        UniqueName{"blanks do not count", "cubicfoot", {category::Cubic, 6}},
        UniqueName{"the words of a Misc entry", "us mpg", {category::Misc, 1}},
        UniqueName{"-> for the arrow", "km/litre->mpg uk", {category::Misc, 4}},
        UniqueName{"> for the arrow", "km/litre > mpg us", {category::Misc, 3}},
        UniqueName{"the arrow itself", "Celsius \xe2\x86\x92 Fahrenheit", {category::Misc, 5}},
        UniqueName{"the start of a Roman entry", "roman", {category::Misc, 8}},
        UniqueName{"a Numbers entry", "hex", {category::Numbers, 4}},
        UniqueName{"a name with a slash", "metre/h", {category::Speed, 2}},
        UniqueName{"a symbol", "km/h", {category::Speed, 3}},
        UniqueName{"a symbol with the degree sign",
                   "\xc2\xb0"
                   "F",
                   {category::Misc, 6}},
        UniqueName{"a symbol beats the names it starts", "in", {category::Length, 6}},
        UniqueName{"a symbol beats a part of a name", "kg", {category::Weight, 2}},
        UniqueName{"an American spelling", "kilometer", {category::Length, 5}},
        UniqueName{"a part of one name", "foo", {category::Cubic, 6}}));

struct NoUniqueName {
    const char* what;
    std::string typed;
    // 0 means that the name must find nothing at all.
    std::size_t candidates;
};

class LookUpNoSingleEntry : public ::testing::TestWithParam<NoUniqueName> {};

TEST_P(LookUpNoSingleEntry, GivesTheCandidates) {
    EXPECT_EQ(lookUpEntry(GetParam().typed).matches.size(), GetParam().candidates)
        << GetParam().what;
}

// "km/litre" leaves 2 because two Misc entries start with it; those that merely end with it are
// not reached. "k" leaves 8: Kilometre, its square, Kilolitre, Kilogram, KPH, Knot and the two
// Km/litre entries. Malformed bytes must spoil the name, not be dropped, or "inch\xff" would find
// Inch. The NUL case gives its length, since the string would otherwise end at "in".
INSTANTIATE_TEST_SUITE_P(
    AmbiguousAndUnknown, LookUpNoSingleEntry,
    ::testing::Values(NoUniqueName{"a prefix of several entries", "km/litre", 2},
                      NoUniqueName{"one letter", "k", 8},
                      NoUniqueName{"nothing starts it, two hold it", "gallon", 2},
                      NoUniqueName{"a symbol of two categories", "m", 2},
                      NoUniqueName{"a blank name matches everything", " ", 77},
                      NoUniqueName{"no such entry", "parsec", 0},
                      NoUniqueName{"bytes that are not UTF-8", "inch\xff", 0},
                      NoUniqueName{"a truncated UTF-8 sequence", "inch\xc2", 0},
                      NoUniqueName{"an overlong > is no arrow", "us mpg \xe0\x80\xbe km", 0},
                      NoUniqueName{"an overlong two-byte >", "us mpg \xc0\xbe km", 0},
                      NoUniqueName{"an encoded surrogate", "inch\xed\xa0\x80", 0},
                      NoUniqueName{"a control character", "in\x1b[2Jch", 0},
                      NoUniqueName{"a huge name", std::string(100000, 'm'), 0},
                      NoUniqueName{"a NUL inside", std::string("in\0ch", 5), 0}));

TEST(AllEntries, EveryEntryOfEveryCategoryInListOrder) {
    const std::vector<EntryRef> entries = allEntries();
    // The same total as the blank name's candidates above; both change when an entry is added.
    ASSERT_EQ(entries.size(), 77u);
    EXPECT_EQ(entries.front(), (EntryRef{category::Length, 1}));
    EXPECT_EQ(entries.back(), (EntryRef{category::Misc, 8}));
}

}  // namespace
}  // namespace mensurator::cli
