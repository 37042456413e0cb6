#pragma once

#include <string_view>
#include <vector>

namespace mensurator::cli {

// One entry of a category's list, as the catalogue numbers them.
struct EntryRef {
    int category;
    int entry;
    friend bool operator==(const EntryRef&, const EntryRef&) = default;
};

// The entries a typed name stands for. One entry when it names exactly one (an exact name
// beats the entries it is only the start of); otherwise the candidates: every entry it starts,
// or, when it starts none, every entry it occurs in (possibly none).
struct EntryLookup {
    std::vector<EntryRef> matches;
    bool unique() const { return matches.size() == 1; }
};

// Matches the typed name (UTF-8) against every entry: case and blanks do not count, "->" or
// ">" (or the arrow itself) stand for the arrow of the Misc entries, and "2" or "²" for the
// superscript two of the Area entries.
EntryLookup lookUpEntry(std::string_view typedName);

// Every entry of every category, in menu and list order.
std::vector<EntryRef> allEntries();

}  // namespace mensurator::cli
