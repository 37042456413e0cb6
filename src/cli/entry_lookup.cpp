#include "cli/entry_lookup.hpp"

#include "cli/unit_symbols.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {

std::vector<EntryRef> allEntries() {
    std::vector<EntryRef> entries;
    for (int category = 1; category <= category::Count; ++category) {
        for (int entry = 1; entry <= UnitCatalogue::entryCount(category); ++entry) {
            entries.push_back({category, entry});
        }
    }
    return entries;
}

EntryLookup lookUpEntry(std::string_view typedName) {
    const std::vector<EntryRef> entries = allEntries();
    std::vector<Nameable> nameables;
    nameables.reserve(entries.size());
    for (const EntryRef& ref : entries) {
        nameables.push_back(
            nameableOf(UnitCatalogue::entryName(ref.category, ref.entry), entrySymbols(ref)));
    }
    const NameMatch match = matchTypedName(typedName, nameables);
    EntryLookup lookup{{}, match.rule};
    for (const std::size_t index : match.indexes) {
        lookup.matches.push_back(entries[index]);
    }
    return lookup;
}

}  // namespace mensurator::cli
