#include "special/roman_numerals.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "console/result_area.hpp"
#include "console/step_screen.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "runtime/numeric.hpp"

namespace mensurator {

namespace {

constexpr int ResultRow = MiscResultRow;
constexpr int ResultColumn = 52;
// The result area, columns 52 to 67, is blanked before each result.
constexpr int ResultWidth = 16;
constexpr int LegendRow = RomanLegendRow;
constexpr Colour LegendForeground = Colour::White;
constexpr std::string_view RomanLetters = "IVXLCDM";

constexpr std::array<std::string_view, RomanLegendRows> Legend{
    "I = 1", "V = 5", "X = 10", "L = 50", "C = 100", "D = 500", "M = 1000",
};

// The letters of one decimal position: its one, its five and the next position's one.
struct Position {
    char one;
    char five;
    char ten;
    // The thousands stop at 3: there is no letter for five thousand.
    int largestDigit;
};

// In the order the numeral is read: from its end.
constexpr std::array<Position, 4> PositionsFromUnits{{
    {'I', 'V', 'X', 9},
    {'X', 'L', 'C', 9},
    {'C', 'D', 'M', 9},
    {'M', 0, 0, 3},
}};

// The group of a digit: I, II, III, IV, V, VI, VII, VIII, IX and the like; 0 has none.
std::string groupOf(int digit, const Position& position) {
    if (digit == 4) {
        return {position.one, position.five};
    }
    if (digit == 9) {
        return {position.one, position.ten};
    }
    std::string group = digit >= 5 ? std::string(1, position.five) : std::string();
    return group + std::string(static_cast<std::size_t>(digit % 5), position.one);
}

// The digit whose group is the longest one that the text ends with, or 0.
int digitAtEnd(std::string_view text, const Position& position, std::size_t& groupLength) {
    int found = 0;
    groupLength = 0;
    for (int digit = 1; digit <= position.largestDigit; ++digit) {
        const std::string group = groupOf(digit, position);
        if (group.size() > groupLength && text.ends_with(group)) {
            found = digit;
            groupLength = group.size();
        }
    }
    return found;
}

// The digit's text without the blank in front.
std::string digitText(int digit) {
    return numberText(static_cast<std::int16_t>(digit)).substr(1);
}

void writeResult(TextScreen& screen, std::string_view text) {
    StepScreen(screen).putLineAt(ResultRow, ResultColumn, text);
}

void clearResult(TextScreen& screen) {
    writeResult(screen, std::string(ResultWidth, ' '));
}

}  // namespace

std::string romanNumeral(int number) {
    if (number < 0 || number > LargestRomanNumber) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
    const std::string digits = numberText(static_cast<std::int16_t>(number)).substr(1);
    std::string numeral;
    // The last digit is the units; a position in front of the first digit has none.
    for (std::size_t index = 0; index < digits.size(); ++index) {
        const std::size_t position = digits.size() - 1 - index;
        numeral += groupOf(digits[index] - '0', PositionsFromUnits[position]);
    }
    return numeral;
}

std::string romanValueDigits(std::string_view numeral) {
    std::string_view rest = numeral;
    std::string digits;
    for (const Position& position : PositionsFromUnits) {
        std::size_t groupLength = 0;
        const int digit = digitAtEnd(rest, position, groupLength);
        rest.remove_suffix(groupLength);
        digits.insert(0, digitText(digit));
    }
    return digits;
}

void romanFromDecimal(TextScreen& screen, double amount) {
    clearResult(screen);
    std::int16_t number = 0;
    oneStep([&] { number = toInt16(std::floor(amount)); });
    std::string numeral;
    oneStep([&] { numeral = romanNumeral(number); });
    writeResult(screen, numeral);
    romanLegend(screen);
}

void decimalFromRoman(TextScreen& screen, std::string_view numeral) {
    clearResult(screen);
    writeResult(screen, romanValueDigits(numeral));
    romanLegend(screen);
}

void romanLegend(TextScreen& screen) {
    StepScreen out(screen);
    out.setColours(LegendForeground, ResultBackground);
    int row = LegendRow;
    for (const std::string_view text : Legend) {
        out.putLineAt(row++, ResultColumn, text);
    }
}

bool isRomanNumeralText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return RomanLetters.find(c) != std::string_view::npos; });
}

}  // namespace mensurator
