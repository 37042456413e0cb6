/*
 * Turns the text of a result into plainer or machine-readable forms, working on the characters
 * throughout and not through a floating-point value, so no digit is rounded. plainText() and
 * plainLine() drop separators; jsonNumber() picks a parser by the base of the row and gives
 * nothing when the text does not fit it completely.
 */
#include "cli/value_text.hpp"

#include <algorithm>

#include "convert/unit_catalogue.hpp"
#include "special/number_bases.hpp"

namespace mensurator::cli {

namespace {

constexpr char Separator = ',';

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int baseOfRow(const EntryRef& row) {
    if (row.category != category::Numbers) {
        return 10;
    }
    switch (row.entry) {
        case numbers_entry::Octal:
            return 8;
        case numbers_entry::Binary:
            return 2;
        case numbers_entry::Hexadecimal:
            return 16;
        default:
            return 10;
    }
}

// Digits 1 to 3 after an optional sign, then groups of a separator and three digits, or digits
// alone; then optionally a point and digits. The integer part may be empty before a point.
std::optional<std::string> decimalNumber(std::string_view text) {
    std::string number;
    std::size_t at = 0;
    if (text.starts_with('-')) {
        number += '-';
        ++at;
    }
    std::string whole;
    std::size_t group = 0;
    bool separated = false;
    for (; at < text.size() && (isDigit(text[at]) || text[at] == Separator); ++at) {
        if (text[at] == Separator) {
            // A separator needs one to three digits before the first and exactly three between
            // later ones: "1234,567" and "1,,000" are refused.
            if (whole.empty() || (separated && group != 3) || (!separated && group > 3)) {
                return std::nullopt;
            }
            separated = true;
            group = 0;
            continue;
        }
        whole += text[at];
        ++group;
    }
    // The last group is checked here, as no separator follows it: "1,00" is refused.
    if (separated && group != 3) {
        return std::nullopt;
    }
    std::string fraction;
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && isDigit(text[at]); ++at) {
            fraction += text[at];
        }
        // JSON needs a digit after the point, so "5." is refused.
        if (fraction.empty()) {
            return std::nullopt;
        }
    }
    // Anything left over, such as the D of an exponent, means the text is not a plain number.
    if (at != text.size() || (whole.empty() && fraction.empty())) {
        return std::nullopt;
    }
    // JSON allows no leading zeros, but one digit has to stay: "0100" becomes "100" and "000"
    // becomes "0".
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.empty() ? 0 : whole.size() - 1));
    number += whole.empty() ? "0" : whole;
    return fraction.empty() ? number : number + "." + fraction;
}

// The whole number of the digits in the base, in decimal, however many digits it has.
std::optional<std::string> wholeNumberInBase(std::string_view text, int base) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::string decimal = "0";  // least significant digit first
    for (const char c : text) {
        const std::size_t digit = HexDigits.find(c);
        if (digit == std::string_view::npos || static_cast<int>(digit) >= base) {
            return std::nullopt;
        }
        // "FF" in base 16: the first F makes 15, stored as "51"; the second makes 5*16+15=95, keep
        // 5 carry 9, then 1*16+9=25, keep 5 carry 2, stored as "552", which reads 255.
        int carry = static_cast<int>(digit);
        for (char& d : decimal) {
            const int value = (d - '0') * base + carry;
            d = static_cast<char>('0' + value % 10);
            carry = value / 10;
        }
        for (; carry > 0; carry /= 10) {
            decimal += static_cast<char>('0' + carry % 10);
        }
    }
    while (decimal.size() > 1 && decimal.back() == '0') {
        decimal.pop_back();
    }
    return std::string(decimal.rbegin(), decimal.rend());
}

}  // namespace

std::string plainText(std::string_view text) {
    std::string plain(text);
    std::erase(plain, Separator);
    return plain;
}

std::string plainLine(std::string_view line) {
    const std::size_t firstSeparator = line.find(Separator);
    if (firstSeparator == std::string_view::npos) {
        return std::string(line);
    }
    // The value is taken to start after the last blank before the first separator. "Mile 1,609.34"
    // loses one separator, so one more blank goes in front of the value and the line keeps its 13
    // characters.
    const std::size_t blank = line.rfind(' ', firstSeparator);
    const std::size_t valueStart = blank == std::string_view::npos ? 0 : blank + 1;
    const std::string value = plainText(line.substr(valueStart));
    const std::size_t dropped = line.size() - valueStart - value.size();
    return std::string(line.substr(0, valueStart)) + std::string(dropped, ' ') + value;
}

std::optional<std::string> jsonNumber(const EntryRef& row, std::string_view text) {
    const int base = baseOfRow(row);
    return base == 10 ? decimalNumber(text) : wholeNumberInBase(text, base);
}

}  // namespace mensurator::cli
