#pragma once

#include "console/result_area.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// Where a listing ended: the amount in the base unit, and the row after the last value row.
struct Listing {
    double baseValue;
    int nextRow;
};

// The converter of the seven unit categories, run after each accepted amount: writes the
// unit names (`entryNames`) from row outputRow + 2 at column 13, turns `amountValue` (in the
// unit `chosenEntry`) into the base unit, and lists that base value in every unit of the category
// from row 8 at the area's column. An entry that names no unit leaves the values unwritten; on
// overflow the amount is listed as it was typed. Each name and each value row is a step of
// its own: a fault abandons that row alone.
Listing convertAndList(TextScreen& screen, const ResultArea& area, EntryNames entryNames,
                       int category, int chosenEntry, double amountValue);

// The value rows of a category for a base value, from `firstRow` at `column`; returns the row
// after the last one. The values take the colours that stand when it is called: after the
// labels, yellow on magenta (were every label abandoned, whatever colours stood before).
int listInAllUnits(TextScreen& screen, int firstRow, int column, int category, double baseValue);

}  // namespace mensurator
