#pragma once

#include <string_view>

#include "console/result_area.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The entries of the Misc category.
namespace misc_entry {
inline constexpr int UsMpgToKmPerLitre = 1;
inline constexpr int UkMpgToKmPerLitre = 2;
inline constexpr int KmPerLitreToUsMpg = 3;
inline constexpr int KmPerLitreToUkMpg = 4;
inline constexpr int CelsiusToFahrenheit = 5;
inline constexpr int FahrenheitToCelsius = 6;
inline constexpr int DecimalToRoman = 7;
inline constexpr int RomanToDecimal = 8;
}  // namespace misc_entry

// The converter of the Misc category: the name of `chosenEntry` (from `entryNames`) as the
// label at row 10, column 13, yellow on magenta, then its one result. Entries 1 to 4 are fuel
// economy, 5 and 6 temperature (both from the area's column under their pictures), 7 and 8
// Roman numerals (of `amountValue`, and of `amountText`). The label and the result are steps of
// their own.
void convertMisc(TextScreen& screen, const ResultArea& area, EntryNames entryNames, int chosenEntry,
                 std::string_view amountText, double amountValue);

// The result of one of the six numeric conversions (entries 1 to 6) of an amount, in double
// precision, the multiplication before the division; another entry is a fault.
double miscResult(int entry, double amount);

}  // namespace mensurator
