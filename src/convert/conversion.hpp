#pragma once

#include "console/shared_state.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The converter of the seven unit categories, run after each accepted amount: writes the
// unit names from row `outputRow` + 2 at column 13, turns `amountValue` (in the unit
// `chosenEntry`) into the base unit, and lists that base value in every unit of the
// category from row 8 at `entryColumn`. Leaves `amountValue` holding the base value and
// `outputRow` at 8 + n. A `chosenEntry` that names no unit leaves the values unwritten.
void convertAndList(TextScreen& screen, SharedState& state, int category);

// The n value rows of a category for a base value, from row `outputRow`.
void listInAllUnits(TextScreen& screen, SharedState& state, int category, double baseValue);

// One value at (`outputRow`, `entryColumn`) under the amount picture, in the colours that are
// current; then `outputRow` moves on by one.
void printResultRow(TextScreen& screen, SharedState& state, double value);

}  // namespace mensurator
