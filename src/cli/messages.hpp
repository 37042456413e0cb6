#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/entry_lookup.hpp"
#include "codepage/charset.hpp"
#include "codepage/quoted_text.hpp"

namespace mensurator::cli {

namespace exit_status {
inline constexpr int Done = 0;
inline constexpr int Failed = 1;   // output not written, input not read
inline constexpr int Refused = 2;  // a usage error, an unknown name, a refused amount
}  // namespace exit_status

// Text without the blanks around it.
std::string trimmed(std::string_view text);

// The words with a blank between each two: "us mpg".
std::string joined(std::span<const std::string> words);

// "Length", the category's menu title without the blanks that pad it on the menu bar.
std::string categoryName(int category);

// "Length: Inch", the entry's name in the charset.
std::string entryLabel(const EntryRef& ref, Charset charset);

// An entry's name in the charset.
std::string entryName(const EntryRef& ref, Charset charset);
// A symbol (UTF-8) in the charset; empty where an ASCII charset cannot show it as it is typed
// (°C, which stays typable as C and degC).
std::string symbolText(std::string_view utf8Symbol, Charset charset);
// The symbols as symbolText gives them, those the charset cannot show left out.
std::vector<std::string> shownSymbols(std::span<const std::string_view> utf8Symbols,
                                      Charset charset);

}  // namespace mensurator::cli
