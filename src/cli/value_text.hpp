#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/entry_lookup.hpp"

namespace mensurator::cli {

// A result text without its thousands separators: "1,000.0465" as "1000.0465".
std::string plainText(std::string_view text);

// A listing line with the separators of its value dropped and as many blanks put before the
// value, so that the value still ends in its column.
std::string plainLine(std::string_view line);

// The number a row's text shows, as a JSON number: a decimal text ("-40", "1,000.0465",
// "0100" as 100), or for the Octal, Binary and Hexadecimal rows of Numbers the whole number
// its digits make in that base, written in decimal. Nothing for a text that shows no number:
// an overflow form ("%...", "...D+06"), "Too large", Roman numerals, an empty text.
std::optional<std::string> jsonNumber(const EntryRef& row, std::string_view text);

}  // namespace mensurator::cli
