// The number parser and formatters and the special converters. Where an exact reference
// exists the result must equal it: the C library's correctly rounded strtod for parseNumber,
// printf's integer forms for a 16-bit number text and the hexadecimal and binary rows, the
// numeral read back for Roman numerals. A laid-out field must have its picture's width (or
// the overflow form's) and read back as the value to within the rounding it shows.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "console/result_area.hpp"
#include "console/text_screen.hpp"
#include "fuzz_check.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "special/misc_conversions.hpp"
#include "special/number_bases.hpp"
#include "special/roman_numerals.hpp"

namespace mensurator::fuzzing {
namespace {

// The first input byte, modulo Count, picks one group of checks, and that group alone consumes the
// bytes after it. Parsing and Roman reading take the rest as text, while the formats and
// converters cut fixed-size values from the front and work on zeros once the bytes run out. Every
// check ends in require, so a mismatch aborts the run. The remainder depends on Count and on the
// order of the enumerators, so adding or moving a mode changes which check a saved input reaches.
enum class Mode : std::uint8_t { Parse, Format, Roman, Misc, Bases, Count };

// --- parseNumber against strtod ----------------------------------------------------------

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The number at the start of the text in the form strtod reads: blanks removed, letters in
// upper case, a "D" exponent as "E". None for the "&" integer forms, which strtod lacks.
std::optional<std::string> strtodForm(std::string_view text) {
    // Blanks go from everywhere, not just the ends, so "1 2" is expected to read as 12.
    std::string s;
    for (const char c : text) {
        if (!isBlank(c)) {
            s.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
        }
    }
    // With no reference to compare against, the caller checks such a text only for the kind of
    // fault it raises.
    if (!s.empty() && s.front() == '&') {
        return std::nullopt;
    }
    std::size_t at = 0;
    std::string form;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        form.push_back(s[at++]);
    }
    // Only the first point belongs to the number: "1.2.3" stops at the second and becomes "1.2E0".
    // Letters stop it too, so strtod never gets to see its own hexadecimal, INF or NAN forms.
    bool point = false;
    bool anyDigit = false;
    for (; at < s.size() && (isDigit(s[at]) || (s[at] == '.' && !point)); ++at) {
        point = point || s[at] == '.';
        anyDigit = anyDigit || s[at] != '.';
        form.push_back(s[at]);
    }
    // A sign or point without digits counts as zero, and the sign collected so far is dropped.
    if (!anyDigit) {
        return "0";
    }
    // The E is always written, and a zero follows when no exponent digit does. "12" becomes
    // "12E0", "5e+" becomes "5E+0" and "-1.5d+3x" becomes "-1.5E+3".
    form += "E";
    if (at < s.size() && (s[at] == 'E' || s[at] == 'D')) {
        ++at;
        if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
            form.push_back(s[at++]);
        }
        for (; at < s.size() && isDigit(s[at]); ++at) {
            form.push_back(s[at]);
        }
    }
    if (!isDigit(form.back())) {
        form += "0";
    }
    return form;
}

void checkParse(std::string_view text) {
    double value = 0;
    bool overflow = false;
    try {
        value = parseNumber(text);
    } catch (const Fault& fault) {
        // A Fault with any other code fails here, even for the "&" forms that have no reference.
        require(fault.code() == FaultCode::Overflow, "parseNumber raises only Overflow");
        overflow = true;
    }
    const std::optional<std::string> form = strtodForm(text);
    if (!form) {
        return;
    }
    const double reference = std::strtod(form->c_str(), nullptr);
    // strtod returns infinity for a magnitude too large. One too small comes back as zero or a
    // subnormal, and goes on to the equality check below.
    if (std::isinf(reference)) {
        require(overflow, "a magnitude beyond the double range is an overflow");
        return;
    }
    require(!overflow, "a number within the double range reads");
    require(value == reference, "parseNumber gives the double strtod gives");
    // The comparison above cannot see this, since -0.0 == 0.0: for "-0" the reference is negative
    // zero, yet the parser must give the positive one.
    require(!std::signbit(value) || value != 0, "no negative zero");
}

// --- formatPicture and numberText ---------------------------------------------------------

struct Picture {
    std::string_view text;
    // Must match the places after the point in the picture's text: both the exponent form's width
    // and the rounding tolerance are worked out from it.
    int decimals;
};
constexpr Picture Pictures[] = {{picture::Amount, 4},
                                {picture::FuelEconomy, 1},
                                {picture::Temperature, 0},
                                {picture::Bases, 0}};

// Takes out the separators and the overflow mark, which are not part of the number. Blanks and a D
// exponent stay for parseNumber to handle.
double readBack(std::string_view field) {
    std::string digits;
    for (const char c : field) {
        if (c != ',' && c != '%') {
            digits.push_back(c);
        }
    }
    return parseNumber(digits);
}

void checkField(double value, const Picture& picture) {
    const std::string field = formatPicture(value, picture.text);
    require(field.find_first_not_of(" 0123456789,.-%D+") == std::string::npos,
            "a field holds only blanks, digits and its marks");
    const std::size_t width = picture.text.size();
    const bool exponentForm = field.find('D') != std::string::npos;
    if (field.front() != '%') {
        require(field.size() == width, "a field that fits has its picture's width");
    } else if (!exponentForm) {
        // The % itself takes one place, so one to four extra places make the field two to five
        // longer.
        require(field.size() >= width + 2 && field.size() <= width + 5,
                "a field one to four places too wide is that much wider, with its %");
    } else {
        // The point counts as a place only when decimals follow it. With 4 decimals the width is 2
        // + 16 + 5 + 4 = 27, with none it is 22.
        const std::size_t decimals = picture.decimals > 0 ? 1 + picture.decimals : 0;
        require(field.size() == 2 + 16 + decimals + 4, "the exponent form has its fixed width");
        require(field.find(',') == std::string::npos, "the exponent form has no separators");
        if (field[field.size() - 2] == '%') {
            return;  // an exponent of 100 or more shows only its units digit
        }
    }
    const double shown = readBack(field);
    // 16 significant digits, then half a unit of the last place shown.
    const double lastPlace = exponentForm ? 0 : 0.5 * std::pow(10.0, -picture.decimals);
    // With 1 decimal the first term allows 0.05, so 1234.56 may show as 1234.6. The factor just
    // above 1 leaves room for the rounding of the subtraction itself, and the relative term covers
    // large values, whose digits end before the last place.
    const double tolerance = lastPlace * (1 + 1e-12) + std::fabs(value) * 1e-15;
    require(std::fabs(shown - value) <= tolerance, "a field reads back as its value");
}

void checkNumberText(float value) {
    if (!std::isfinite(value)) {
        return;
    }
    const std::string text = numberText(value);
    require(text.front() == ' ' || text.front() == '-', "a number text starts with its sign");
    const double shown = parseNumber(text);
    const double exact = static_cast<double>(value);
    // Seven digits are coarsest just above a power of ten: half a unit in the seventh digit of
    // 1.000000 is 5e-7 of the value. The excess is a margin for rounding in the check. For zero
    // the tolerance is zero, so it must read back exactly.
    require(std::fabs(shown - exact) <= std::fabs(exact) * 5.000001e-7,
            "a single's text has its seven significant digits");
}

void checkIntegerText(std::int16_t value) {
    // A positive number has a blank where the minus would be: 5 gives " 5" and -5 gives "-5".
    const std::string expected = (value < 0 ? "" : " ") + std::to_string(value);
    require(numberText(value) == expected, "a 16-bit number's text is its digits after a sign");
}

template <class T>
T valueFrom(std::string_view bytes) {
    // Zeroed first, so that a short input still gives a defined value. Any bit pattern can result,
    // NaN and the infinities included, and callers must expect them.
    T value{};
    std::memcpy(&value, bytes.data(), std::min(bytes.size(), sizeof value));
    return value;
}

void checkFormats(FuzzInput& input) {
    const auto value = valueFrom<double>(input.take(sizeof(double)));
    for (const Picture& picture : Pictures) {
        if (std::isfinite(value)) {
            checkField(value, picture);
        } else {
            require(!oneStep([&] { formatPicture(value, picture.text); }),
                    "a value that is not finite cannot be laid out");
        }
    }
    checkNumberText(valueFrom<float>(input.take(sizeof(float))));
    checkIntegerText(valueFrom<std::int16_t>(input.take(sizeof(std::int16_t))));
}

// --- the special converters ---------------------------------------------------------------

void checkRoman(FuzzInput& input) {
    // From 0 to 3999. Zero is included, and its numeral has to read back as "0000".
    const int number = (input.byte() << 8 | input.byte()) % 4000;
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", number);
    require(romanValueDigits(romanNumeral(number)) == digits, "a numeral reads back as its number");
    const std::string read = romanValueDigits(input.rest());
    require(read.size() == 4 && read.find_first_not_of("0123456789") == std::string::npos,
            "any text reads as four digits");
}

// The numeric result of a conversion, then the whole converter on a screen, Roman entries
// included, with the rest of the input as the typed text.
void checkMisc(FuzzInput& input) {
    constexpr int EntryCount = 8;
    static const std::string Names[EntryCount] = {"1", "2", "3", "4", "5", "6", "7", "8"};
    const int entry = 1 + input.byte() % EntryCount;
    const auto amount = valueFrom<double>(input.take(sizeof(double)));
    double result = 0;
    // Later entries skip miscResult and are exercised only through convertMisc below.
    if (entry <= misc_entry::FahrenheitToCelsius &&
        oneStep([&] { result = miscResult(entry, amount); })) {
        require(std::isfinite(result), "a conversion that does not fault gives a finite value");
    }
    TextScreen screen;
    // The typed text and the amount come from separate bytes and need not agree. Nothing on the
    // screen is compared: the converter only has to get through.
    convertMisc(screen, AmountFieldArea, Names, entry, input.take(15), amount);
}

// The characters in columns 24 to 65 of a row without the blanks around them, or an empty string
// for a blank row. Blanks inside the text are kept.
std::string rowText(const TextScreen& screen, int row) {
    std::string text;
    for (int column = 24; column <= 65; ++column) {
        text.push_back(static_cast<char>(screen.cell(row, column).ch));
    }
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string binaryDigits(unsigned long long n) {
    std::string digits;
    // The body runs at least once, so 0 gives "0" rather than nothing.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + (n & 1)));
        n >>= 1;
    } while (n != 0);
    // 137438953471 (2^37 - 1) is the largest number with 37 digits. One more needs 38 and is
    // expected as "Too large".
    return digits.size() > 37 ? "Too large" : digits;
}

void checkBases(FuzzInput& input) {
    constexpr std::size_t FieldWidth = 15;
    constexpr int BinaryRow = 10;
    constexpr int HexRow = 11;
    constexpr ResultArea Area = AmountFieldArea;
    static const std::string Names[numbers_entry::Count] = {"Decimal", "Octal", "Binary",
                                                            "Hexadecimal"};
    const int entry = 1 + input.byte() % numbers_entry::Count;
    const std::string text(input.take(FieldWidth));
    double value = 0;
    // The outcome is ignored on purpose: if the text overflows, value stays 0 and the conversion
    // still runs.
    oneStep([&] { value = parseNumber(text); });
    TextScreen screen;
    if (!fitsBase(entry, text)) {
        return;  // the field refuses it
    }
    convertNumbers(screen, Area, Names, entry, text, value);
    // Only plain digits have a simple reference. At most 15 of them stay below 2^53, so the double
    // holds the number exactly and strtoull cannot overflow. For 255 the rows must read "FF" and
    // "11111111".
    const bool plainDecimal = entry == numbers_entry::Decimal && !text.empty() &&
                              text.find_first_not_of("0123456789") == std::string::npos;
    if (plainDecimal) {
        const unsigned long long n = std::strtoull(text.c_str(), nullptr, 10);
        char hex[24];
        std::snprintf(hex, sizeof hex, "%llX", n);
        require(rowText(screen, HexRow) == hex, "the hexadecimal row is the number's hex digits");
        require(rowText(screen, BinaryRow) == binaryDigits(n), "the binary row is its bits");
    }
}

}  // namespace
}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator::fuzzing;
    FuzzInput input(data, size);
    switch (static_cast<Mode>(input.byte() % static_cast<int>(Mode::Count))) {
        case Mode::Parse:
            checkParse(input.rest());
            break;
        case Mode::Format:
            checkFormats(input);
            break;
        case Mode::Roman:
            checkRoman(input);
            break;
        case Mode::Misc:
            checkMisc(input);
            break;
        case Mode::Bases:
        // The remainder never equals Count. It is listed so that the switch names every
        // enumerator.
        case Mode::Count:
            checkBases(input);
            break;
    }
    return 0;
}
