#pragma once

#include "console/shared_state.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The converter of the Misc category: the chosen conversion's name as the label at row 10,
// column 13, yellow on magenta, then its one result. Entries 1 to 4 are fuel economy, 5 and
// 6 temperature (both from `entryColumn` under their pictures), 7 and 8 Roman numerals.
void convertMisc(TextScreen& screen, SharedState& state);

// The result of one of the six numeric conversions (entries 1 to 6) of an amount, in double
// precision, the multiplication before the division; another entry is a fault.
double miscResult(int entry, double amount);

}  // namespace mensurator
