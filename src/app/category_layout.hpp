#pragma once

#include <array>

#include "console/result_area.hpp"
#include "console/text_screen.hpp"
#include "convert/unit_catalogue.hpp"
#include "special/roman_numerals.hpp"
#include "ui/amount_entry.hpp"

namespace mensurator {

// Which converter lists the results of a category's amounts.
enum class Converter { UnitListing, NumberBases, Misc };

// Where a category's title, list and result window go. The title text and the entries
// themselves come from the unit catalogue.
struct CategoryLayout {
    int category;
    // Row 1 column of the highlighted title; it covers the word of the menu bar.
    int titleColumn;
    // Left margin column of the selection list, which starts on row 2.
    int listColumn;
    // Rows of the result window, both borders included.
    int resultHeight;
    Converter converter;
};

inline constexpr std::array<CategoryLayout, category::Count> categoryLayout{{
    {category::Length, 2, 2, 16, Converter::UnitListing},
    {category::Area, 11, 11, 15, Converter::UnitListing},
    {category::Volume, 18, 18, 18, Converter::UnitListing},
    {category::Cubic, 27, 27, 11, Converter::UnitListing},
    {category::Weight, 35, 35, 13, Converter::UnitListing},
    {category::Time, 44, 44, 10, Converter::UnitListing},
    {category::Speed, 51, 51, 10, Converter::UnitListing},
    {category::Numbers, 59, 59, 8, Converter::NumberBases},
    // Misc's list is too wide to open under its word; its title starts one column early.
    {category::Misc, 72, 49, 16, Converter::Misc},
}};

// The last row a category's converter writes: its last listed entry, or for Misc the end of
// the Roman numerals' legend, the lowest thing it shows.
constexpr int lastResultRow(const CategoryLayout& layout) {
    if (layout.converter == Converter::Misc) {
        return RomanLegendRow + RomanLegendRows - 1;
    }
    return FirstValueRow + EntryCounts[static_cast<std::size_t>(layout.category - 1)] - 1;
}

// A unit added to a category must grow its result window by a row.
constexpr bool everyWindowHoldsItsResults() {
    for (const CategoryLayout& layout : categoryLayout) {
        if (lastResultRow(layout) > result_window::lastInsideRow(layout.resultHeight)) {
            return false;
        }
    }
    return true;
}
static_assert(everyWindowHoldsItsResults(), "a result window is too low for its category's rows");

// The layout of category 1 to 9; any other number raises Fault(IllegalFunctionCall).
const CategoryLayout& layoutOf(int category);

// What the amount field accepts for the chosen entry: hexadecimal digits for Numbers'
// Hexadecimal, Roman letters for Misc's Roman to decimal, a decimal amount otherwise.
EntryMode entryModeFor(int category, int chosenEntry);

// The checks after Enter for the chosen entry: the digits of its base for Numbers, Roman
// letters (made capitals) for Roman to decimal, at most 3999 for decimal to Roman; any amount
// otherwise.
AmountRule amountRuleFor(int category, int chosenEntry);

// The category's converter writes the results of one accepted amount under the amount field;
// the visit and the command line both list through it, so their rows cannot differ.
void convertAmount(TextScreen& screen, const CategoryLayout& layout, EntryNames names, int entry,
                   const Amount& amount);

}  // namespace mensurator
