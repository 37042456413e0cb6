/*
 * Checks ColumnSet, a set of screen columns 1 to 80, in two ways. Searches from a column must find
 * the nearest member each way, and columns inserted in groups must give the same set as inserting
 * them singly. The cases crowd around columns 64 and 65, where one storage word ends and the next
 * begins.
 */
#include "vt/column_set.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace mensurator {
namespace {

ColumnSet setOf(std::initializer_list<int> columns) {
    ColumnSet set;
    for (int column : columns) {
        set.insert(column);
    }
    return set;
}

// firstFrom looks for the smallest member at or after from and gives 81 when there is none.
// lastUpTo looks for the largest at or before it and gives 0.
struct SearchCase {
    const char* name;
    ColumnSet set;
    int from;
    int firstFrom;
    int lastUpTo;
};

class ColumnSetSearch : public ::testing::TestWithParam<SearchCase> {};

TEST_P(ColumnSetSearch, FindsTheNearestMemberEachWay) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(c.set.firstFrom(c.from), c.firstFrom);
    EXPECT_EQ(c.set.lastUpTo(c.from), c.lastUpTo);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnSetSearch,
    ::testing::Values(SearchCase{"Empty", ColumnSet{}, 40, 81, 0},
                      SearchCase{"TheColumnItself", setOf({40}), 40, 40, 40},
                      SearchCase{"FirstAndLastColumns", setOf({1, 80}), 2, 80, 1},
                      SearchCase{"AcrossTheWordBoundary", setOf({63, 66}), 64, 66, 63},
                      SearchCase{"OnTheWordBoundary", setOf({64, 65}), 65, 65, 65},
                      SearchCase{"PastTheLastColumn", setOf({80}), 81, 81, 80},
                      SearchCase{"BeforeTheFirstColumn", setOf({1}), 0, 1, 0}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

ColumnSet sixteenAtOnce() {
    ColumnSet set;
    // Bit n stands for the first column plus n, so bit 2 from column 33 is column 35.
    set.insertSixteen(33, 0b0000'0000'0000'0100);
    // Bits 0 and 15 give columns 49 and 64, the last of which ends the first word.
    set.insertSixteen(49, 0b1000'0000'0000'0001);
    set.insertSixteen(65, 0b1000'0000'0000'0011);
    return set;
}

// Columns put in many at once, against the same put in one by one.
struct GroupedCase {
    const char* name;
    ColumnSet grouped;
    ColumnSet single;
};

class GroupedColumns : public testing::TestWithParam<GroupedCase> {};

TEST_P(GroupedColumns, MatchOneByOne) {
    const GroupedCase& testCase = GetParam();
    // Walking all the columns catches an extra member as well as a lost one.
    for (int column = 1; column <= ColumnSet::Columns; ++column) {
        EXPECT_EQ(testCase.grouped.contains(column), testCase.single.contains(column))
            << "column " << column;
    }
}

INSTANTIATE_TEST_SUITE_P(
    ColumnSet, GroupedColumns,
    testing::Values(GroupedCase{"SixteenOnEitherSideOfTheWordBoundary", sixteenAtOnce(),
                                setOf({35, 49, 64, 65, 66, 80})},
                    GroupedCase{"BothWordsFromBits",
                                ColumnSet::ofBits((std::uint64_t{1} << 63) | 0b101, 0x8001),
                                setOf({1, 3, 64, 65, 80})}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace mensurator
