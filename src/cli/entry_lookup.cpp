#include "cli/entry_lookup.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "codepage/cp437.hpp"
#include "codepage/utf8.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {

namespace {

constexpr char Arrow = 26;
constexpr auto SuperscriptTwo = static_cast<char>(253);
// Stands for a typed character that no entry name holds, so that it matches nothing.
constexpr char Unmatchable = 0;

// The typed name in code page 437, the arrow's stand-ins replaced by the arrow.
std::string typedAsCp437(std::string_view typedName) {
    std::string bytes;
    for (std::size_t at = 0; at < typedName.size();) {
        const Utf8Character character = decodeUtf8(typedName.substr(at));
        const std::optional<std::uint8_t> byte = character.status == Utf8Character::Status::Complete
                                                     ? cp437FromCodePoint(character.codePoint)
                                                     : std::nullopt;
        bytes += byte ? static_cast<char>(*byte) : Unmatchable;
        at += character.length;
    }
    std::string withArrows;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes.compare(at, 2, "->") == 0) {
            withArrows += Arrow;
            ++at;
        } else {
            withArrows += bytes[at] == '>' ? Arrow : bytes[at];
        }
    }
    return withArrows;
}

// The form in which names are compared: no blanks, lower case, the superscript two as "2".
std::string comparable(std::string_view cp437Name) {
    std::string key;
    for (const char c : cp437Name) {
        if (c == ' ') {
            continue;
        }
        if (c == SuperscriptTwo) {
            key += '2';
        } else if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        } else {
            key += c;
        }
    }
    return key;
}

std::string keyOf(const EntryRef& ref) {
    return comparable(UnitCatalogue::entryName(ref.category, ref.entry));
}

std::vector<EntryRef> entriesWhere(const std::vector<EntryRef>& entries, auto&& predicate) {
    std::vector<EntryRef> found;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(found),
                 [&](const EntryRef& ref) { return predicate(keyOf(ref)); });
    return found;
}

}  // namespace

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
    const std::string key = comparable(typedAsCp437(typedName));
    const std::vector<EntryRef> entries = allEntries();
    std::vector<EntryRef> exact =
        entriesWhere(entries, [&](const std::string& name) { return name == key; });
    if (exact.size() == 1) {
        return {exact};
    }
    std::vector<EntryRef> starting =
        entriesWhere(entries, [&](const std::string& name) { return name.starts_with(key); });
    if (!starting.empty()) {
        return {starting};
    }
    return {entriesWhere(
        entries, [&](const std::string& name) { return name.find(key) != std::string::npos; })};
}

}  // namespace mensurator::cli
