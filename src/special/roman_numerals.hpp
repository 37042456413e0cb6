#pragma once

#include <string>
#include <string_view>

#include "console/shared_state.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The whole part of `amountValue` (0 to 3999) as Roman numerals at row 10, column 52, then
// the legend. 0 gives an empty numeral.
void romanFromDecimal(TextScreen& screen, const SharedState& state);

// The Roman numerals of `amountText` read as four decimal digits ("0015") at row 10,
// column 52, then the legend. Letters that form no numeral are read as far as the digit
// patterns reach; the rest is ignored.
void decimalFromRoman(TextScreen& screen, const SharedState& state);

// The seven letters and their values, white on magenta, rows 12 to 18 at column 52.
void romanLegend(TextScreen& screen);

// The numeral of a whole number 0 to 3999; any other number is a fault.
std::string romanNumeral(int number);

// The four digits, leading zeros kept, that the numeral's digit patterns give.
std::string romanValueDigits(std::string_view numeral);

}  // namespace mensurator
