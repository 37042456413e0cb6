#include "cli/amount_check.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/category_layout.hpp"
#include "convert/unit_catalogue.hpp"
#include "special/misc_conversions.hpp"
#include "special/number_bases.hpp"
#include "special/roman_numerals.hpp"
#include "ui/amount_entry.hpp"

namespace mensurator::cli {

namespace {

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
    const auto refusedKey =
        std::find_if_not(text.begin(), text.end(), [&](char c) { return takesCharacter(c, mode); });
    if (refusedKey == text.end()) {
        return {};
    }
    if (*refusedKey == ' ' || *refusedKey == '\t') {
        return "blanks are not allowed in an amount";
    }
    const bool lettersToo = mode != EntryMode::Decimal;
    return shown(*refusedKey) + " cannot be typed into the amount field here (it takes " +
           (lettersToo ? "digits, the point and letters" : "digits and the point") + ")";
}

// What a character of the text must be for the entry's checks after Enter, where they judge
// character by character; empty where they judge the whole amount.
std::string_view characterTheRuleWants(const EntryRef& entry) {
    if (entry.category == category::Numbers) {
        switch (entry.entry) {
            case numbers_entry::Octal:
                return "an octal digit";
            case numbers_entry::Binary:
                return "a binary digit";
            case numbers_entry::Hexadecimal:
                return "a hexadecimal digit";
            default:
                return {};
        }
    }
    if (entryModeFor(entry.category, entry.entry) == EntryMode::RomanLetters) {
        return "a Roman numeral's letter";
    }
    return {};
}

// Why the entry's own checks after Enter refused the text: the first character the rule
// refuses on its own, or the amount as a whole.
std::string ruleRefusal(const EntryRef& entry, std::string_view text, const AmountRule& rule) {
    if (const std::string_view wanted = characterTheRuleWants(entry); !wanted.empty()) {
        const auto bad = std::find_if_not(text.begin(), text.end(), [&](char c) {
            Amount alone = amountOfText(std::string(1, c));
            return rule(alone);
        });
        if (bad != text.end()) {
            return shown(*bad) + " is not " + std::string(wanted);
        }
    }
    if (entry.category == category::Misc && entry.entry == misc_entry::DecimalToRoman) {
        return "it is above " + std::to_string(LargestRomanNumber) +
               ", the largest number written in Roman numerals here";
    }
    return "the amount field refuses it";
}

}  // namespace

CheckedAmount checkAmount(const EntryRef& entry, std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative && !takesMinus(entry)) {
        return refused("a negative amount is taken only by the temperature entries");
    }
    const std::string_view typed = negative ? text.substr(1) : text;
    if (typed.size() > AmountFieldWidth) {
        return refused(std::to_string(typed.size()) +
                       " characters are too many: the amount field holds " +
                       std::to_string(AmountFieldWidth));
    }
    const EntryMode mode = entryModeFor(entry.category, entry.entry);
    if (std::string reason = editorRefusal(typed, mode); !reason.empty()) {
        return refused(std::move(reason));
    }
    // The field's own checks decide; the reason is only told here.
    Amount amount = amountOfText(std::string(typed));
    const AmountRule rule = amountRuleFor(entry.category, entry.entry);
    if (rule && !rule(amount)) {
        return refused(ruleRefusal(entry, typed, rule));
    }
    return {true, {}, amount.amountText, negative ? -amount.amountValue : amount.amountValue};
}

}  // namespace mensurator::cli
