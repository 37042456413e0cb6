// One answer against the whole program: for every entry, the amount typed into its field, and
// for every row of its window, `mensurator AMOUNT ENTRY TARGET` must print what the window
// shows right of that row's label, whether TARGET is the row's name or any of its symbols;
// --json must give the same texts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/program_window.hpp"
#include "cli/string_streams.hpp"
#include "cli/target_lookup.hpp"
#include "codepage/cp437.hpp"
#include "convert/unit_catalogue.hpp"
#include "special/misc_conversions.hpp"
#include "special/number_bases.hpp"
#include "support/case_names.hpp"

namespace mensurator::cli {
namespace {

std::string utf8(std::string_view cp437) {
    std::string text;
    for (const char c : cp437) {
        text += cp437ToUtf8(static_cast<std::uint8_t>(c));
    }
    return text;
}

// An amount each entry's field takes, with something in every row.
std::string amountFor(const EntryRef& entry) {
    if (entry.category == category::Numbers) {
        constexpr std::array<std::string_view, 4> ByBase{"255", "17", "101", "FF"};
        return std::string(ByBase.at(static_cast<std::size_t>(entry.entry - 1)));
    }
    if (entry.category == category::Misc && entry.entry == misc_entry::RomanToDecimal) {
        return "MCMXC";
    }
    if (entry.category == category::Misc && entry.entry == misc_entry::DecimalToRoman) {
        return "1998";
    }
    return "12.5";
}

class EveryTarget : public ::testing::TestWithParam<EntryRef> {};

TEST_P(EveryTarget, PrintsTheWindowsTextForItsRow) {
    const EntryRef entry = GetParam();
    const std::string amount = amountFor(entry);
    mensurator::testing::ProgramRun program;
    EXPECT_TRUE(testing::convertInProgram(program, entry, amount));
    const std::string entryName = utf8(UnitCatalogue::entryName(entry.category, entry.entry));

    for (const WindowRow& row : windowRowsOf(entry)) {
        const std::string_view label =
            UnitCatalogue::entryName(row.label.category, row.label.entry);
        const std::optional<std::string> shown = testing::textRightOf(program.screen, label);
        ASSERT_TRUE(shown) << "no row " << label;
        std::vector<std::string> targets{utf8(label)};
        targets.insert(targets.end(), row.symbols.begin(), row.symbols.end());
        for (const std::string& target : targets) {
            const testing::Ran ran = testing::run({amount, entryName, target});
            EXPECT_EQ(ran.out, *shown + "\n") << entryName << " -> " << target << ": " << ran.err;
            EXPECT_EQ(ran.status, 0);
        }
        const testing::Ran json = testing::run({"--json", amount, entryName, utf8(label)});
        EXPECT_NE(json.out.find(",\"text\":\"" + *shown + "\""), std::string::npos) << json.out;
    }
}

std::string nameOfEntry(const EntryRef& entry) {
    return std::string(UnitCatalogue::title(entry.category)) + " " +
           std::string(UnitCatalogue::entryName(entry.category, entry.entry));
}

INSTANTIATE_TEST_SUITE_P(EveryEntry, EveryTarget, ::testing::ValuesIn(allEntries()),
                         mensurator::testing::namedBy(nameOfEntry));

// A Misc entry's window has one row, printed alone with --value.
TEST(Value, TheOneRowOfEveryMiscEntry) {
    for (int entry = 1; entry <= UnitCatalogue::entryCount(category::Misc); ++entry) {
        const EntryRef ref{category::Misc, entry};
        const std::string entryName = utf8(UnitCatalogue::entryName(ref.category, ref.entry));
        const testing::Ran alone = testing::run({"--value", amountFor(ref), entryName});
        const testing::Ran named = testing::run({amountFor(ref), entryName, entryName});
        EXPECT_EQ(alone.status, 0) << entryName << ": " << alone.err;
        EXPECT_EQ(alone.out, named.out) << entryName;
    }
}

}  // namespace
}  // namespace mensurator::cli
