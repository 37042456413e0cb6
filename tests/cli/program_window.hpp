#pragma once

// The result window as the whole program shows it: the entry chosen in its category's list and
// the amount typed, on the in-memory screen, for the command line's output to be held against
// (by its tests and its fuzz target).

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_harness.hpp"
#include "app/category_layout.hpp"
#include "cli/entry_lookup.hpp"
#include "support/screen_text.hpp"

namespace mensurator::cli::testing {

inline constexpr int LabelColumn = 13;

// F1 opens Length; Right steps through the categories, Down through the entries; the amount is
// typed and converted. True when the script ended in the next amount field, the results still
// shown (rather than the program ending).
[[nodiscard]] inline bool convertInProgram(mensurator::testing::ProgramRun& run,
                                           const EntryRef& entry, std::string_view amount) {
    run.keyboard.key(extendedKey(scan::F1));
    for (int category = 1; category < entry.category; ++category) {
        run.keyboard.key(extendedKey(scan::Right));
    }
    for (int row = 1; row < entry.entry; ++row) {
        run.keyboard.key(extendedKey(scan::Down));
    }
    run.keyboard.key(KeyPress(1, EnterKey)).type(amount).key(KeyPress(1, EnterKey));
    return !run.run("no-data-file-here");
}

inline std::string trimmedRight(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// What the window shows right of a label at the labels' column, up to its right border (a value
// too wide for its picture runs over the border, to column 70 at most), blanks around it
// dropped; nothing when no row starts with the label followed by a blank.
inline std::optional<std::string> textRightOf(const TextScreen& screen, std::string_view label) {
    constexpr char RightBorder = '\xBA';
    constexpr int LastValueColumn = 70;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        std::string line = mensurator::testing::rowText(screen, row, LabelColumn, LastValueColumn);
        if (line.starts_with(label) && line[label.size()] == ' ') {
            line.erase(std::min(line.find(RightBorder), line.size()));
            std::string text = trimmedRight(line.substr(label.size()));
            text.erase(0, text.find_first_not_of(' '));
            return text;
        }
    }
    return std::nullopt;
}

// The window's rows from the first written below the field to the last, inside its borders;
// a value too wide for its picture runs over the right border, so a row is read as far as
// the listed row goes (in cells: one a character).
inline std::vector<std::string> windowRows(const TextScreen& screen, int category,
                                           const std::vector<std::string>& listed) {
    constexpr int InsideRightColumn = 67;
    constexpr int FirstRowBelowField = 7;
    constexpr int WindowTop = 5;
    const int lastRow = WindowTop + layoutOf(category).resultHeight - 2;
    int firstRow = FirstRowBelowField;
    while (firstRow < lastRow && trimmedRight(mensurator::testing::rowText(
                                                  screen, firstRow, LabelColumn, InsideRightColumn))
                                     .empty()) {
        ++firstRow;
    }
    std::vector<std::string> rows;
    for (int row = firstRow; row <= lastRow; ++row) {
        const std::size_t index = static_cast<std::size_t>(row - firstRow);
        const std::size_t length = index < listed.size() ? listed[index].size() : 0;
        const int last = std::max(InsideRightColumn, LabelColumn + static_cast<int>(length) - 1);
        rows.push_back(trimmedRight(mensurator::testing::rowText(screen, row, LabelColumn, last)));
    }
    while (!rows.empty() && rows.back().empty()) {
        rows.pop_back();
    }
    return rows;
}

}  // namespace mensurator::cli::testing
