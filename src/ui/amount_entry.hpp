#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/result_area.hpp"

namespace mensurator {

// What the amount field takes besides digits, the point and Backspace.
enum class EntryMode {
    Decimal,       // nothing more
    Hexadecimal,   // letters too
    RomanLetters,  // letters too
};

// How many characters the amount field holds.
inline constexpr std::size_t AmountFieldWidth = 15;

// An accepted amount: its text as the checks left it, and its value read as a decimal number
// (0 for a text that reads as no number, or as one beyond the double range; the converters of
// such texts read the text).
struct Amount {
    std::string amountText;
    double amountValue = 0.0;
    friend bool operator==(const Amount&, const Amount&) = default;
};

// Whether the field's editor takes a typed character into its text: digits and the point, and
// letters too unless the mode is Decimal. Signs, commas and blanks never, so no negative
// amount can be typed.
bool takesCharacter(char c, EntryMode mode);

// The amount the field hands on for a text, before the caller's checks: the text, and its
// value read as a decimal number (0 when it reads as none, or as one beyond the double range).
Amount amountOfText(std::string text);

// The caller's checks after Enter: whether the typed amount is taken. A rule may rewrite the
// text (Roman letters become capitals); an amount it refuses starts the entry again.
using AmountRule = std::function<bool(Amount&)>;

// One amount of a conversion: draws the title " <entryName> Conversion ", the prompt "Enter
// amount to convert:" and the 15-cell field, lets the user type, and checks the text with the
// rule. A text that fails starts the entry again with an empty field, silently. Returns the
// accepted amount, or nothing when the user pressed Esc. A fault abandons the whole entry.
std::optional<Amount> enterAmount(Console& console, std::string_view entryName, EntryMode entryMode,
                                  const AmountRule& rule);

// The line editor of the field: the characters takesCharacter takes, and Backspace, at most
// AmountFieldWidth characters, a blinking "_" after the text. Returns the text on
// Enter, nothing on Esc; the field then shows the text without the mark.
std::optional<std::string> editAmountText(Console& console, EntryMode entryMode);

}  // namespace mensurator
