#pragma once

#include <array>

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

inline constexpr std::array<CategoryLayout, 9> categoryLayout{{
    {1, 2, 2, 16, Converter::UnitListing},
    {2, 11, 11, 15, Converter::UnitListing},
    {3, 18, 18, 18, Converter::UnitListing},
    {4, 27, 27, 11, Converter::UnitListing},
    {5, 35, 35, 13, Converter::UnitListing},
    {6, 44, 44, 10, Converter::UnitListing},
    {7, 51, 51, 10, Converter::UnitListing},
    {8, 59, 59, 8, Converter::NumberBases},
    // Misc's list is too wide to open under its word; its title starts one column early.
    {9, 72, 49, 16, Converter::Misc},
}};

// The layout of category 1 to 9; any other number raises Fault(IllegalFunctionCall).
const CategoryLayout& layoutOf(int category);

// What the amount field accepts for the chosen entry: 1 a decimal amount, 2 hexadecimal
// digits (Numbers, Hexadecimal), 0 Roman letters (Misc, Roman to decimal).
int entryModeFor(int category, int chosenEntry);

}  // namespace mensurator
