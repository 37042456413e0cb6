#include "cli/amount_check.hpp"

#include <algorithm>
#include <cstdio>

#include "app/category_layout.hpp"
#include "convert/unit_catalogue.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "special/misc_conversions.hpp"
#include "special/number_bases.hpp"
#include "ui/amount_entry.hpp"

namespace mensurator::cli {

namespace {

constexpr std::size_t FieldWidth = 15;
constexpr std::string_view RomanLetters = "IVXLCDM";

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool takesMinus(const EntryRef& entry) {
    return entry.category == category::Misc && (entry.entry == misc_entry::CelsiusToFahrenheit ||
                                                entry.entry == misc_entry::FahrenheitToCelsius);
}

// A character of the amount as a message shows it: printable ASCII in quotes, any other byte
// in hexadecimal, so that nothing typed can reach the terminal as a control.
std::string shown(char c) {
    if (c > ' ' && c < 0x7F) {
        return std::string("\"") + c + "\"";
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(c));
    return std::string("the byte ") + hex;
}

CheckedAmount refused(std::string reason) {
    return {false, std::move(reason), {}, 0.0};
}

// The first character the field's editor would not take, as a refusal; empty when all pass.
std::string editorRefusal(std::string_view text, EntryMode mode) {
    const bool lettersToo = mode != EntryMode::Decimal;
    const auto refusedKey = std::find_if(text.begin(), text.end(), [&](char c) {
        return !(c == '.' || isDigit(c) || (lettersToo && isLetter(c)));
    });
    if (refusedKey == text.end()) {
        return {};
    }
    return shown(*refusedKey) + " cannot be typed into the amount field here (it takes " +
           (lettersToo ? "digits, the point and letters" : "digits and the point") + ")";
}

// The first character outside `digits` (compared in capitals), named as `what` it is not.
std::string firstNotIn(std::string_view text, std::string_view digits, std::string_view what) {
    const auto bad = std::find_if(text.begin(), text.end(), [&](char c) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        return digits.find(upper) == std::string_view::npos;
    });
    return bad == text.end() ? std::string{} : shown(*bad) + " is not " + std::string(what);
}

// Why the entry's own checks after Enter refused the text. The point reads as 0, so it
// passes as an octal or binary digit.
std::string ruleRefusal(const EntryRef& entry, std::string_view text) {
    std::string reason;
    if (entry.category == category::Numbers) {
        switch (entry.entry) {
            case numbers_entry::Octal:
                reason = firstNotIn(text, "01234567.", "an octal digit");
                break;
            case numbers_entry::Binary:
                reason = firstNotIn(text, "01.", "a binary digit");
                break;
            case numbers_entry::Hexadecimal:
                reason = firstNotIn(text, HexDigits, "a hexadecimal digit");
                break;
            default:
                break;
        }
    } else if (entryModeFor(entry.category, entry.entry) == EntryMode::RomanLetters) {
        reason = firstNotIn(text, RomanLetters, "a Roman numeral's letter");
    } else if (entry.category == category::Misc && entry.entry == misc_entry::DecimalToRoman) {
        reason = "it is above 3999, the largest number written in Roman numerals here";
    }
    return reason.empty() ? "the amount field refuses it" : reason;
}

// The value the field gives the text; a text beyond the double range (hexadecimal 1E999)
// reads as 0, which the converter of such a text never reads.
double valueOf(std::string_view text) {
    double value = 0.0;
    oneStep([&] { value = parseNumber(text); });
    return value;
}

}  // namespace

CheckedAmount checkAmount(const EntryRef& entry, std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative && !takesMinus(entry)) {
        return refused("a negative amount is taken only by the temperature entries");
    }
    const std::string_view typed = negative ? text.substr(1) : text;
    if (typed.size() > FieldWidth) {
        return refused(std::to_string(typed.size()) +
                       " characters are too many: the amount field holds 15");
    }
    const EntryMode mode = entryModeFor(entry.category, entry.entry);
    if (std::string reason = editorRefusal(typed, mode); !reason.empty()) {
        return refused(std::move(reason));
    }
    // The field's own checks decide; the reason is only told here.
    Amount amount{std::string(typed), valueOf(typed)};
    const AmountRule rule = amountRuleFor(entry.category, entry.entry);
    if (rule && !rule(amount)) {
        return refused(ruleRefusal(entry, typed));
    }
    return {true, {}, amount.amountText, negative ? -amount.amountValue : amount.amountValue};
}

}  // namespace mensurator::cli
