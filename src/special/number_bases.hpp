#pragma once

#include <string_view>

#include "console/result_area.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The entries of the Numbers category: the base the amount is typed in.
namespace numbers_entry {
inline constexpr int Decimal = 1;
inline constexpr int Octal = 2;
inline constexpr int Binary = 3;
inline constexpr int Hexadecimal = 4;
inline constexpr int Count = 4;
}  // namespace numbers_entry

// The digits of the bases, their values by position.
inline constexpr std::string_view HexDigits = "0123456789ABCDEF";

// The converter of the Numbers category: the whole number typed in the base of `chosenEntry`,
// as `amountText` and as its decimal `amountValue`, shown in all four bases, rows 8 to 11, the
// labels (the four `entryNames`) at column 13 and the values from the area's column, yellow on
// magenta. Each row is a step of its own: a value a row cannot show leaves that row out; a number
// that cannot be formed at all leaves only the labels. The values take the colours the labels
// leave, and the binary and hexadecimal rows clear their columns in them too.
void convertNumbers(TextScreen& screen, const ResultArea& area, EntryNames entryNames,
                    int chosenEntry, std::string_view amountText, double amountValue);

// Whether every character of the text is a digit of the entry's base; a point reads as 0, so
// it passes as an octal or binary digit. Any text fits the decimal entry.
bool fitsBase(int entry, std::string_view text);

// The octal digits of n, read as a decimal number, under the bases picture at (row, column).
void writeOctalRow(TextScreen& screen, int row, int column, double n);

// The binary text of n, ending in column 60, or "Too large" past 37 digits; columns 24 to 65
// of the row are cleared first.
void writeBinaryRow(TextScreen& screen, int row, double n);

// The hexadecimal text of n, ending in column 60, after columns 24 to 65 were cleared.
void writeHexRow(TextScreen& screen, int row, double n);

}  // namespace mensurator
