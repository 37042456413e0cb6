#pragma once

#include "console/shared_state.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The converter of the Numbers category: the whole number typed in the base of
// `chosenEntry` (1 decimal, 2 octal, 3 binary, 4 hexadecimal) shown in all four bases,
// rows 8 to 11, labels at column 13 and values from `entryColumn`, yellow on magenta.
void convertNumbers(TextScreen& screen, SharedState& state);

// The octal digits of n, read as a decimal number, under the bases picture at
// (`outputRow`, `entryColumn`); then `outputRow` moves on by one.
void writeOctalRow(TextScreen& screen, SharedState& state, double n);

// The binary text of n, ending in column 60, or "Too large" past 37 digits; columns 24 to 65
// are cleared first. Then `outputRow` moves on by one.
void writeBinaryRow(TextScreen& screen, SharedState& state, double n);

// The hexadecimal text of n, ending in column 60, after columns 24 to 65 were cleared.
// `outputRow` stays.
void writeHexRow(TextScreen& screen, SharedState& state, double n);

}  // namespace mensurator
