#pragma once

#include "console/console.hpp"
#include "console/shared_state.hpp"

namespace mensurator {

// One amount of a conversion: draws the title, the prompt "Enter amount to convert:" and the
// 15-cell field on row 6, lets the user type, and checks the text against the chosen entry
// (digits of the base for Numbers, Roman letters, at most 3999 for decimal to Roman). A text
// that fails starts the entry again with an empty field, silently. On return either
// leaveRequested is 1 (Esc) or amountText holds an accepted text and amountValue its value.
// Reads activeCategory, chosenEntry, entryMode and HexDigits; sets outputRow 6 and
// entryColumn 44, where the converters then write.
void enterAmount(Console& console, SharedState& state);

// The line editor of the field at (outputRow, entryColumn): digits, the point and Backspace,
// and letters too unless entryMode is 1, at most 15 characters, a blinking "_" after the text.
// Ends on Enter, or on Esc with leaveRequested 1; the field then shows the text without the
// mark.
void editAmountText(Console& console, SharedState& state);

}  // namespace mensurator
