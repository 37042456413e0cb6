#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.hpp"

namespace mensurator {

// The largest number that Roman numerals are written for.
inline constexpr int LargestRomanNumber = 3999;
// The legend's rows: one a letter.
inline constexpr int RomanLegendRows = 7;

// The whole part of the amount (0 to 3999) as Roman numerals at row 10, column 52, then the
// legend. 0 gives an empty numeral; an amount outside the range leaves the result blank.
// Every write is a step of its own.
void romanFromDecimal(TextScreen& screen, double amount);

// The Roman numerals of the text read as four decimal digits ("0015") at row 10, column 52,
// then the legend. Letters that form no numeral are read as far as the digit patterns reach;
// the rest is ignored. Every write is a step of its own.
void decimalFromRoman(TextScreen& screen, std::string_view numeral);

// The seven letters and their values, white on magenta, rows 12 to 18 at column 52.
void romanLegend(TextScreen& screen);

// Whether the text holds Roman letters (capitals) only.
bool isRomanNumeralText(std::string_view text);

// The numeral of a whole number 0 to 3999; any other number is a fault.
std::string romanNumeral(int number);

// The four digits, leading zeros kept, that the numeral's digit patterns give.
std::string romanValueDigits(std::string_view numeral);

}  // namespace mensurator
