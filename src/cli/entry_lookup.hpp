#pragma once

#include <string_view>
#include <vector>

#include "cli/name_match.hpp"

namespace mensurator::cli {

// One entry of a category's list, as the catalogue numbers them.
struct EntryRef {
    int category;
    int entry;
    friend bool operator==(const EntryRef&, const EntryRef&) = default;
};

// The entries a typed name stands for. One entry when it names exactly one; otherwise the
// candidates (possibly none).
struct EntryLookup {
    std::vector<EntryRef> matches;
    MatchRule rule = MatchRule::Part;
    bool unique() const { return matches.size() == 1; }
};

// Every entry's name and symbols in the form they are compared in, made once for the lookups
// of a run.
class EntryIndex {
  public:
    EntryIndex();
    // Matches the typed name (UTF-8) against every entry's name and symbols by the rules of
    // matchTypedName: an exact name, an exact symbol, the start of names, a part of names.
    EntryLookup lookUp(std::string_view typedName) const;

  private:
    std::vector<EntryRef> entries_;
    std::vector<Nameable> nameables_;
};

// The same for one name.
EntryLookup lookUpEntry(std::string_view typedName);

// Every entry of every category, in menu and list order.
std::vector<EntryRef> allEntries();

}  // namespace mensurator::cli
