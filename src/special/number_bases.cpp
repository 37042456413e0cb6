#include "special/number_bases.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/step_screen.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "runtime/numeric.hpp"
#include "runtime/text_ops.hpp"
#include "special/loop_budget.hpp"

namespace mensurator {

namespace {

using namespace numbers_entry;

// The binary and hexadecimal texts end in column 60; before they are written the row is
// cleared from column 24 to 65.
constexpr int TextEndColumn = 61;
constexpr int ClearedColumn = 24;
constexpr int ClearedWidth = 42;
constexpr std::size_t LongestBinaryText = 37;
constexpr std::string_view TooLarge = "Too large";

// Every assignment below rounds its extended-precision result to double; a value beyond the
// double range is a fault.
double wholePart(long double value) {
    return toDouble(std::floor(value));
}

// --- Reading the typed number -------------------------------------------------------------

// The typed octal digits, taken as a decimal whole number, turned into their value: each
// decimal digit, from the first, is worth the power of eight of its place.
double valueOfOctalDigits(double digits) {
    LoopBudget budget;
    double rest = digits;
    double value = 0;
    while (rest >= 8) {
        budget.spend();
        double decimalPlace = 10;
        double octalPlace = 8;
        while (decimalPlace <= rest) {
            budget.spend();
            decimalPlace = toDouble(decimalPlace * 10.0L);
            octalPlace = toDouble(octalPlace * 8.0L);
        }
        decimalPlace = toDouble(divide(decimalPlace, 10));
        octalPlace = toDouble(divide(octalPlace, 8));
        const double digit = wholePart(divide(rest, decimalPlace));
        rest = toDouble(rest - digit * static_cast<long double>(decimalPlace));
        value = toDouble(value + digit * static_cast<long double>(octalPlace));
    }
    return toDouble(static_cast<long double>(value) + rest);
}

// Every other character ("0" or the point) counts as a zero bit.
double valueOfBinaryText(std::string_view text) {
    double value = 0;
    int position = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it, ++position) {
        if (*it == '1') {
            value = toDouble(value + std::ldexp(1.0L, position));
        }
    }
    return value;
}

std::optional<int> hexDigitValue(char typed) {
    const std::string upper = upperCase(std::string_view(&typed, 1));
    const std::size_t index = HexDigits.find(upper);
    if (index == std::string_view::npos) {
        return std::nullopt;
    }
    return static_cast<int>(index);
}

// From the last character to the first; a character that is no hexadecimal digit adds
// nothing but still takes its place.
double valueOfHexText(std::string_view text) {
    double value = 0;
    double place = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        if (const auto digit = hexDigitValue(*it)) {
            value = toDouble(value + *digit * static_cast<long double>(place));
        }
        place = toDouble(place * 16.0L);
    }
    return value;
}

double typedNumber(int entry, std::string_view text, double value) {
    switch (entry) {
        case Decimal:
            return wholePart(value);
        case Octal:
            return valueOfOctalDigits(wholePart(value));
        case Binary:
            return valueOfBinaryText(text);
        case Hexadecimal:
            return valueOfHexText(text);
        default:
            raiseFault(FaultCode::IllegalFunctionCall);
    }
}

// --- Writing it in the other bases ----------------------------------------------------------

// A double whose decimal digits are the octal digits of n: the digits from the 512s up one
// by one, then the 64s digit by counting, then the last two at once.
double octalDigitsAsDecimal(double n) {
    LoopBudget budget;
    double digits = 0;
    double rest = n;
    while (rest >= 512) {
        budget.spend();
        double octalPlace = 64;
        double decimalPlace = 100;
        while (octalPlace <= rest) {
            budget.spend();
            octalPlace = toDouble(octalPlace * 8.0L);
            decimalPlace = toDouble(decimalPlace * 10.0L);
        }
        octalPlace = toDouble(divide(octalPlace, 8));
        decimalPlace = toDouble(divide(decimalPlace, 10));
        const double digit = wholePart(divide(rest, octalPlace));
        rest = toDouble(rest - digit * static_cast<long double>(octalPlace));
        digits = toDouble(digits + digit * static_cast<long double>(decimalPlace));
    }
    double sixtyFours = 0;
    if (rest >= 64) {
        double counted = 64;
        sixtyFours = 100;
        while (counted <= rest) {
            budget.spend();
            counted = toDouble(counted + 64.0L);
            sixtyFours = toDouble(sixtyFours + 100.0L);
        }
        counted = toDouble(counted - 64.0L);
        sixtyFours = toDouble(sixtyFours - 100.0L);
        rest = toDouble(rest - counted);
    }
    // Ten times the eights digit plus the units digit.
    const double lastTwo = toDouble(rest + 2.0L * wholePart(divide(rest, 8)));
    return toDouble(static_cast<long double>(digits) + sixtyFours + lastTwo);
}

// Each set bit, from the highest, as "1" and its zeros laid over the end of the text so far.
std::string binaryTextOf(double n) {
    LoopBudget budget;
    std::string text;
    double rest = n;
    while (rest != 0) {
        budget.spend();
        double power = 1;
        int exponent = 0;
        while (power <= rest) {
            budget.spend();
            power = toDouble(power * 2.0L);
            ++exponent;
        }
        power = toDouble(divide(power, 2));
        --exponent;
        std::string bit = repeatChar(exponent, '0');
        bit.insert(bit.begin(), '1');
        if (bit.size() < text.size()) {
            text.replace(text.size() - bit.size(), bit.size(), bit);
        } else {
            text = bit;
        }
        rest = toDouble(rest - static_cast<long double>(power));
    }
    return text;
}

// The digit of a value 0 to 15; any other value is a fault.
char hexDigitText(long double value) {
    return itemAt(HexDigits, toInt16(value) + 1);
}

// The digits from the highest power of sixteen (at least 16) down, each found by counting,
// then the units digit; a leading 0 (only below 16) is dropped.
std::string hexTextOf(double n) {
    LoopBudget budget;
    std::string text;
    double rest = n;
    double place = 256;
    while (place <= rest) {
        budget.spend();
        place = toDouble(place * 16.0L);
    }
    place = toDouble(divide(place, 16));
    double step = place;
    while (place >= 16) {
        budget.spend();
        int digit = 0;
        while (place <= rest) {
            budget.spend();
            ++digit;
            place = toDouble(place + static_cast<long double>(step));
        }
        place = toDouble(place - static_cast<long double>(step));
        text += hexDigitText(digit);
        rest = toDouble(rest - static_cast<long double>(place));
        step = toDouble(divide(step, 16));
        place = step;
    }
    text += hexDigitText(rest);
    if (text.starts_with('0')) {
        text.erase(0, 1);
    }
    return text;
}

// Clears columns 24 to 65 of the row and writes the text so that it ends in column 60.
void writeRightAligned(TextScreen& screen, int row, std::string_view text) {
    StepScreen out(screen);
    out.putLineAt(row, ClearedColumn, std::string(ClearedWidth, ' '));
    out.putLineAt(row, TextEndColumn - static_cast<int>(text.size()), text);
}

double valueOfDigit(char c) {
    return parseNumber(std::string(1, c));
}

}  // namespace

void convertNumbers(TextScreen& screen, const ResultArea& area, EntryNames names, int entry,
                    std::string_view text, double value) {
    writeLabels(screen, area, names, Count);
    double n = 0;
    double typed = 0;
    const bool formed = oneStep([&] {
        if (entry == Octal) {
            typed = wholePart(value);
        }
        n = typedNumber(entry, text, value);
    });
    if (!formed) {
        return;  // a number that cannot be held has no rows to show
    }
    int row = FirstValueRow;
    StepScreen(screen).putNumberAt(row++, area.entryColumn, n, picture::Bases);
    if (entry == Octal) {
        // The octal row shows the digits as typed, leading zeros and fraction dropped.
        StepScreen(screen).putNumberAt(row++, area.entryColumn, typed, picture::Bases);
    } else {
        writeOctalRow(screen, row++, area.entryColumn, n);
    }
    writeBinaryRow(screen, row++, n);
    writeHexRow(screen, row, n);
}

bool fitsBase(int entry, std::string_view text) {
    switch (entry) {
        case Hexadecimal:
            return std::all_of(text.begin(), text.end(),
                               [](char c) { return hexDigitValue(c).has_value(); });
        case Octal:
            return std::all_of(text.begin(), text.end(), [](char c) {
                const double digit = valueOfDigit(c);
                return digit >= 0 && digit <= 7;
            });
        case Binary:
            return std::all_of(text.begin(), text.end(), [](char c) {
                const double digit = valueOfDigit(c);
                return digit == 0 || digit == 1;
            });
        default:
            return true;
    }
}

void writeOctalRow(TextScreen& screen, int row, int column, double n) {
    double digits = 0;
    if (oneStep([&] { digits = octalDigitsAsDecimal(n); })) {
        StepScreen(screen).putNumberAt(row, column, digits, picture::Bases);
    }
}

void writeBinaryRow(TextScreen& screen, int row, double n) {
    std::string text;
    oneStep([&] { text = binaryTextOf(n); });
    if (n == 0) {
        text = "0";
    }
    if (text.size() > LongestBinaryText) {
        text = TooLarge;
    }
    writeRightAligned(screen, row, text);
}

void writeHexRow(TextScreen& screen, int row, double n) {
    std::string text;
    oneStep([&] { text = hexTextOf(n); });
    writeRightAligned(screen, row, text);
}

}  // namespace mensurator
