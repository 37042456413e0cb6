#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mensurator::cli {

// UTF-8 text in code page 437: "3" for "³", which the code page lacks, and NUL for a character
// it lacks or a byte that begins no valid UTF-8 character (an overlong form, a surrogate).
std::string cp437FromUtf8(std::string_view utf8);

// The form in which a typed name (UTF-8) is compared: code page 437 as the names are written,
// blanks dropped, ASCII letters in lower case, "2" and "²" alike, "3" for "³", "->" and ">"
// (or the arrow itself) as the arrow of the Misc entries, and the American spellings "meter"
// and "liter" as "metre" and "litre". A character that no name holds (a control, a byte that
// begins no valid UTF-8 character, an overlong form) becomes one that matches nothing.
std::string comparableTyped(std::string_view typedUtf8);

// The same form of a name as the catalogue writes it (code page 437 bytes).
std::string comparableName(std::string_view cp437Name);

// One thing a typed name may stand for: its name in comparable form, and its symbols, each in
// comparable form too.
struct Nameable {
    std::string name;
    std::vector<std::string> symbols;
};

// A name as the catalogue writes it and symbols as the user types them, made comparable.
Nameable nameableOf(std::string_view cp437Name, std::span<const std::string_view> symbols);

// The rule by which a typed name matched, strongest first.
enum class MatchRule { ExactName, Symbol, Start, Part };

// The things a typed name stands for, by the first of these rules that matches any:
// 1. the exact name of exactly one;
// 2. an exact symbol (of one, or of several: then those are the candidates);
// 3. the start of one or more names;
// 4. a part of one or more names.
// One index means the name is decided; none or several are the candidates to show.
struct NameMatch {
    std::vector<std::size_t> indexes;
    MatchRule rule = MatchRule::Part;
    bool unique() const { return indexes.size() == 1; }
    // Decided by its exact name or symbol.
    bool exact() const { return unique() && rule <= MatchRule::Symbol; }
};
NameMatch matchTypedName(std::string_view typedUtf8, std::span<const Nameable> candidates);

}  // namespace mensurator::cli
