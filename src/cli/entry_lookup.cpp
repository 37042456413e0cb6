/*
 * Resolves a typed name to catalogue entries. EntryIndex prepares the comparable names once, and
 * lookUp passes them to matchTypedName and turns the indexes it returns into entries. lookUpEntry
 * builds a whole index for a single lookup, so repeated lookups belong on one EntryIndex.
 */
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

EntryIndex::EntryIndex() : entries_(allEntries()) {
    nameables_.reserve(entries_.size());
    // Follows the order of entries_, because lookUp uses an index into nameables_ as an index into
    // entries_.
    for (const EntryRef& ref : entries_) {
        nameables_.push_back(
            nameableOf(UnitCatalogue::entryName(ref.category, ref.entry), entrySymbols(ref)));
    }
}

EntryLookup EntryIndex::lookUp(std::string_view typedName) const {
    const NameMatch match = matchTypedName(typedName, nameables_);
    EntryLookup lookup{{}, match.rule};
    for (const std::size_t index : match.indexes) {
        lookup.matches.push_back(entries_[index]);
    }
    return lookup;
}

EntryLookup lookUpEntry(std::string_view typedName) {
    return EntryIndex().lookUp(typedName);
}

}  // namespace mensurator::cli
