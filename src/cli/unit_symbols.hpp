#pragma once

#include <string_view>
#include <vector>

#include "cli/entry_lookup.hpp"

namespace mensurator::cli {

// The symbols and common abbreviations the command line takes beside the entries' names, as
// they are written for the user (UTF-8). The one table of them: the lookup, --list, --help and
// the shell completions all read it.
//
// An entry's symbols name it as ENTRY (the unit an amount is in) and, in a window of its
// category, its row as TARGET. A Misc entry's window has one row, its result, whose symbols
// are those of the result's unit (°F for Celsius → Fahrenheit).
//
// Within a category no symbol names two entries, and within a window no symbol names two rows;
// across categories one may (m is Length's Metre and Time's Minute), and the category the
// entry gives decides which. No symbol takes a text that named another entry by its exact name
// or the start of it; the part-of-a-name rule gives way (kg, a part of "UK Gallon", is Kilogram).
std::vector<std::string_view> entrySymbols(const EntryRef& entry);

// The symbols of the one row of a Misc entry's window; none for any other entry.
std::vector<std::string_view> resultSymbols(const EntryRef& entry);

}  // namespace mensurator::cli
