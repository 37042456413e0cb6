#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mensurator {

// The four pictures under which the program lays out numbers.
namespace picture {
inline constexpr std::string_view Amount = "#,###,###,###,###.####";
inline constexpr std::string_view FuelEconomy = "#,###,###,###,###.#";
inline constexpr std::string_view Temperature = "#,###,###,###,###";
inline constexpr std::string_view Bases = "#################";
}  // namespace picture

// Lays a value out under a picture: 16 significant digits, rounded half away from zero to
// the picture's decimals, with the "%" overflow forms of the original runtime. A picture
// of more than 24 characters, or one not made of "#", "," before the point and at most one
// ".", raises Fault(IllegalFunctionCall); a value that is not finite raises Fault(Overflow).
std::string formatPicture(double value, std::string_view picture);

// The short decimal text of a 16-bit integer or a single-precision value: a leading blank
// or minus sign, then the digits.
std::string numberText(std::int16_t value);
std::string numberText(float value);

// The double nearest to the decimal number at the start of the text, however many digits it
// has; a tie goes to the even double. A magnitude beyond the double range raises
// Fault(Overflow); one below it reads as 0, and so does -0.
double parseNumber(std::string_view text);

}  // namespace mensurator
