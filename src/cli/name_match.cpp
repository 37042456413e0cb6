/*
 * Decides which candidates a typed name stands for. Typed text goes from UTF-8 to code page 437,
 * has its arrows replaced and is then folded by comparableName, the same step that catalogue names
 * go through, so both sides can be compared byte by byte. matchTypedName tries its rules from
 * strict to loose and stops at the first that applies.
 */
#include "cli/name_match.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "codepage/cp437.hpp"
#include "codepage/utf8.hpp"

namespace mensurator::cli {

namespace {

constexpr char Arrow = 26;
constexpr auto SuperscriptTwo = static_cast<char>(253);
constexpr char32_t SuperscriptThree = 0xB3;
// Stands for a typed character that no name holds, so that it matches nothing.
constexpr char Unmatchable = 0;

struct Spelling {
    std::string_view american;
    std::string_view catalogue;
};
constexpr Spelling AmericanSpellings[] = {{"meter", "metre"}, {"liter", "litre"}};

// The typed text in code page 437, the arrow's stand-ins replaced by the arrow.
std::string typedAsCp437(std::string_view typed) {
    const std::string bytes = cp437FromUtf8(typed);
    std::string withArrows;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // The pair is tested before the single ">", or its minus would stay in the key. A minus
        // with anything else after it is kept.
        if (bytes.compare(at, 2, "->") == 0) {
            withArrows += Arrow;
            ++at;
        } else {
            withArrows += bytes[at] == '>' ? Arrow : bytes[at];
        }
    }
    return withArrows;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // The search goes on behind the inserted text, so a replacement is never searched again. The
    // text to find must not be empty.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

std::string cp437FromUtf8(std::string_view utf8) {
    std::string bytes;
    for (std::size_t at = 0; at < utf8.size();) {
        const Utf8Character character = decodeUtf8(utf8.substr(at));
        // Invalid bytes advance the position too, so one bad byte spoils only its own place in the
        // key and the rest is still decoded.
        at += character.length;
        if (character.status != Utf8Character::Status::Complete) {
            bytes += Unmatchable;
        } else if (character.codePoint == SuperscriptThree || character.codePoint == U'\t') {
            bytes += character.codePoint == U'\t' ? ' ' : '3';
        } else {
            const std::optional<std::uint8_t> byte = cp437FromCodePoint(character.codePoint);
            bytes += byte ? static_cast<char>(*byte) : Unmatchable;
        }
    }
    return bytes;
}

std::string comparableName(std::string_view cp437Name) {
    std::string key;
    for (const char c : cp437Name) {
        if (c == ' ' || c == '\t') {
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
    // Comes after blanks and capitals are gone: "Kilo Meter" is "kilometer" by now and becomes
    // "kilometre".
    for (const Spelling& spelling : AmericanSpellings) {
        replaceAll(key, spelling.american, spelling.catalogue);
    }
    return key;
}

std::string comparableTyped(std::string_view typedUtf8) {
    return comparableName(typedAsCp437(typedUtf8));
}

// The name is in code page 437 already, while the symbols are UTF-8 and need the typed path. Both
// lose their case, so symbols that differ only in capitals count as the same.
Nameable nameableOf(std::string_view cp437Name, std::span<const std::string_view> symbols) {
    Nameable nameable{comparableName(cp437Name), {}};
    for (const std::string_view symbol : symbols) {
        nameable.symbols.push_back(comparableTyped(symbol));
    }
    return nameable;
}

NameMatch matchTypedName(std::string_view typedUtf8, std::span<const Nameable> candidates) {
    const std::string key = comparableTyped(typedUtf8);
    const auto where = [&](auto&& predicate) {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            if (predicate(candidates[i])) {
                found.push_back(i);
            }
        }
        return found;
    };
    if (std::vector<std::size_t> exact = where([&](const Nameable& c) { return c.name == key; });
        exact.size() == 1) {
        return {exact, MatchRule::ExactName};
    }
    if (std::vector<std::size_t> symbol = where([&](const Nameable& c) {
            return std::find(c.symbols.begin(), c.symbols.end(), key) != c.symbols.end();
        });
        !symbol.empty()) {
        return {symbol, MatchRule::Symbol};
    }
    // A name of blanks alone has an empty key, which every name starts with, so all candidates
    // come back unless one has an empty name or symbol.
    if (std::vector<std::size_t> starting =
            where([&](const Nameable& c) { return c.name.starts_with(key); });
        !starting.empty()) {
        return {starting, MatchRule::Start};
    }
    // "foo" is found inside "cubicfoot". When nothing matches, the list is empty and the rule is
    // still Part.
    return {where([&](const Nameable& c) { return c.name.find(key) != std::string::npos; }),
            MatchRule::Part};
}

}  // namespace mensurator::cli
