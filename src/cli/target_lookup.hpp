#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "cli/entry_lookup.hpp"
#include "cli/name_match.hpp"

namespace mensurator::cli {

// A row of an entry's result window: the entry whose name labels it, and the symbols that
// name it as a TARGET.
struct WindowRow {
    EntryRef label;
    std::vector<std::string_view> symbols;
};

// The rows an entry's window lists, in their order: one for each entry of a unit category or
// of Numbers (each in that entry's unit or base), or the one result of a Misc entry.
std::vector<WindowRow> windowRowsOf(const EntryRef& entry);

// The rows of the entry's window that a typed TARGET (UTF-8) stands for, as indexes of
// windowRowsOf(entry), by the rules entries are matched by.
NameMatch lookUpTarget(const EntryRef& entry, std::string_view typedTarget);

}  // namespace mensurator::cli
