/*
 * Lists the rows of an entry's result window from the catalogue and the symbol table, and matches
 * a typed target against that same list, so a matched index points at a window row.
 */
#include "cli/target_lookup.hpp"

#include "app/category_layout.hpp"
#include "cli/unit_symbols.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {

std::vector<WindowRow> windowRowsOf(const EntryRef& entry) {
    if (layoutOf(entry.category).converter == Converter::Misc) {
        return {{entry, resultSymbols(entry)}};
    }
    std::vector<WindowRow> rows;
    // Entries count from 1, rows from 0: entry 1 is at index 0.
    for (int row = 1; row <= UnitCatalogue::entryCount(entry.category); ++row) {
        const EntryRef label{entry.category, row};
        rows.push_back({label, entrySymbols(label)});
    }
    return rows;
}

NameMatch lookUpTarget(const EntryRef& entry, std::string_view typedTarget) {
    std::vector<Nameable> nameables;
    for (const WindowRow& row : windowRowsOf(entry)) {
        nameables.push_back(
            nameableOf(UnitCatalogue::entryName(row.label.category, row.label.entry), row.symbols));
    }
    return matchTypedName(typedTarget, nameables);
}

}  // namespace mensurator::cli
