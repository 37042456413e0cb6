#include "runtime/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fast_float/fast_float.h>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

// A value as the runtime sees it before laying it out: a sign, up to 16 significant
// decimal digits without trailing zeros, and a power of ten, so that
// value = digits read as an integer x 10^power. Zero is the single digit 0.
struct DecimalDigits {
    static constexpr int MaxDigits = 16;

    bool negative = false;
    char digits[MaxDigits] = {'0'};
    int count = 1;
    int power = 0;

    bool isZero() const { return digits[0] == '0'; }
    // The number of digits before the point that the form implies; 0 or less below 1.
    int integerDigits() const { return isZero() ? 0 : count + power; }
    // The digit that stands at 10^position, 0 outside the significant digits.
    char digitAt(int position) const {
        const int index = count - 1 - (position - power);
        return index >= 0 && index < count ? digits[index] : '0';
    }
    void makeZero() {
        digits[0] = '0';
        count = 1;
        power = 0;
    }
    void dropTrailingZeros() {
        while (count > 1 && digits[count - 1] == '0') {
            --count;
            ++power;
        }
    }
};

// The exact binary value rounded to the nearest 16 significant digits, an exact tie at the
// 17th going to even, as "d.ddddddddddddddde+dd". emscripten's libc++ 13 has no
// floating-point to_chars; its printf rounds the same way, but puts the locale's point.
char* scientificText(char* first, char* last, double magnitude) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
    const int written = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*e",
                                      DecimalDigits::MaxDigits - 1, magnitude);
    return first + std::clamp(written, 0, static_cast<int>(last - first) - 1);
#else
    return std::to_chars(first, last, magnitude, std::chars_format::scientific,
                         DecimalDigits::MaxDigits - 1)
        .ptr;
#endif
}

DecimalDigits decimalDigitsOf(double value) {
    DecimalDigits form;
    if (value == 0.0) {
        return form;  // negative zero shows as zero
    }
    form.negative = std::signbit(value);
    // "d.dddddddddddddddde-ddd" is at most 23 characters; a locale's point may be longer.
    char text[40];
    const char* const end = scientificText(text, text + sizeof text, std::fabs(value));
    // The first digit, the point (whatever the locale makes of it), the other fifteen digits
    // in one piece, then the exponent after its 'e'.
    constexpr int FractionDigits = DecimalDigits::MaxDigits - 1;
    const char* fraction = text + 1;
    while (fraction < end && (*fraction < '0' || *fraction > '9')) {
        ++fraction;
    }
    form.digits[0] = text[0];
    form.count = 1;
    if (end - fraction > FractionDigits) {
        std::memcpy(form.digits + 1, fraction, FractionDigits);
        form.count += FractionDigits;
    }
    const char* const at = std::find(fraction + form.count - 1, end, 'e');
    const bool exponentNegative = at + 1 < end && at[1] == '-';
    int exponentValue = 0;
    for (const char* p = at + 2; p < end; ++p) {
        exponentValue = exponentValue * 10 + (*p - '0');
    }
    form.power = (exponentNegative ? -exponentValue : exponentValue) - (form.count - 1);
    form.dropTrailingZeros();
    return form;
}

// Keeps the first `keep` digits and rounds half away from zero on the digit string: a first
// dropped digit of 5 or more adds one unit to the last kept digit, carrying leftwards. A
// negative `keep` means the value lies below the last place shown: it becomes zero. The
// sign is kept, so a small negative value still shows its minus sign.
void roundToDigits(DecimalDigits& form, int keep) {
    if (keep >= form.count) {
        return;
    }
    if (keep < 0) {
        form.makeZero();
        return;
    }
    const bool roundUp = form.digits[keep] >= '5';
    const int keptPower = form.power + (form.count - keep);
    if (!roundUp) {
        if (keep == 0) {
            form.makeZero();
            return;
        }
        form.count = keep;
        form.power = keptPower;
        form.dropTrailingZeros();
        return;
    }
    int last = keep - 1;
    while (last >= 0 && form.digits[last] == '9') {
        --last;
    }
    if (last < 0) {
        // All kept digits were nines (or none was kept): the value becomes the next power.
        form.digits[0] = '1';
        form.count = 1;
        form.power = keptPower + keep;
        return;
    }
    ++form.digits[last];
    form.count = last + 1;
    form.power = keptPower + (keep - 1 - last);
}

struct PictureShape {
    int before = 0;  // W: every character before the point, the "," marks included
    int decimals = 0;
    bool point = false;
    bool separators = false;
};

constexpr std::size_t MostPicturePositions = 24;

PictureShape readPicture(std::string_view picture) {
    if (picture.size() > MostPicturePositions) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
    PictureShape shape;
    bool anyDigit = false;
    for (const char c : picture) {
        if (c == '#') {
            anyDigit = true;
            ++(shape.point ? shape.decimals : shape.before);
        } else if (c == ',' && !shape.point) {
            shape.separators = true;
            ++shape.before;
        } else if (c == '.' && !shape.point) {
            shape.point = true;
        } else {
            raiseFault(FaultCode::IllegalFunctionCall);
        }
    }
    if (!anyDigit) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
    return shape;
}

// Every result row lays its values out under the amount picture, so its shape is known.
PictureShape shapeOf(std::string_view picture) {
    if (picture == picture::Amount) {
        return PictureShape{17, 4, true, true};
    }
    return readPicture(picture);
}

// The field is put together on the stack and copied out once. The longest field, of a
// 24-position picture in the "%" or the exponent form, is 31 characters.
class FieldText {
  public:
    void put(char c) { text_[size_++] = c; }
    void put(char c, int count) {
        std::memset(text_ + size_, c, static_cast<std::size_t>(count));
        size_ += count;
    }
    std::string str() const { return std::string(text_, static_cast<std::size_t>(size_)); }

  private:
    char text_[40];
    int size_ = 0;
};

// The significant digits in order from the first, then zeros, `count` characters in all,
// with a separator before every group of three counted from the end when asked.
void putDigitRun(FieldText& field, const DecimalDigits& form, int first, int count,
                 bool separators) {
    int untilSeparator = count % 3 == 0 ? 3 : count % 3;
    for (int index = first; index < first + count; ++index) {
        if (separators && untilSeparator == 0) {
            field.put(',');
            untilSeparator = 3;
        }
        field.put(index >= 0 && index < form.count ? form.digits[index] : '0');
        --untilSeparator;
    }
}

// The form for a value far too wide for the field: the mantissa fills the places before
// the point but one, no separators, and a "D" exponent whose tens digit becomes "%" once
// it reaches 100.
std::string exponentForm(DecimalDigits form, const PictureShape& shape) {
    const int mantissaDigits = std::max(shape.before - 1, 1);
    roundToDigits(form, mantissaDigits + shape.decimals);
    const int exponent = form.integerDigits() - mantissaDigits;

    FieldText field;
    field.put('%');
    field.put(form.negative ? '-' : ' ');
    putDigitRun(field, form, 0, mantissaDigits, false);
    if (shape.point) {
        field.put('.');
        putDigitRun(field, form, mantissaDigits, shape.decimals, false);
    }
    const int magnitude = std::abs(exponent);
    field.put('D');
    field.put(exponent < 0 ? '-' : '+');
    field.put(magnitude >= 100 ? '%' : static_cast<char>('0' + magnitude / 10 % 10));
    field.put(static_cast<char>('0' + magnitude % 10));
    return field.str();
}

void appendExponentDigits(std::string& out, int exponent) {
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
        out.push_back('0');
    }
    char text[8];
    const auto result = std::to_chars(text, text + sizeof text, magnitude);
    out.append(text, result.ptr);
}

}  // namespace

std::string formatPicture(double value, std::string_view picture) {
    const PictureShape shape = shapeOf(picture);
    if (!std::isfinite(value)) {
        // The runtime never holds such a value: the arithmetic that made it overflowed.
        raiseFault(FaultCode::Overflow);
    }
    const DecimalDigits digitForm = decimalDigitsOf(value);
    DecimalDigits form = digitForm;
    roundToDigits(form, form.integerDigits() + shape.decimals);

    const int integerDigits = form.integerDigits();
    const int separatorCount = shape.separators && integerDigits > 0 ? (integerDigits - 1) / 3 : 0;
    const int widthNeeded = std::max(integerDigits, 0) + separatorCount + (form.negative ? 1 : 0);
    const int excess = widthNeeded - shape.before;
    if (excess >= 5) {
        return exponentForm(digitForm, shape);
    }

    FieldText field;
    bool zeroBeforePoint = false;
    if (excess <= 0) {
        int blanks = -excess;
        // A value below 1 gets a "0" before the point when the field has room for it.
        if (integerDigits <= 0 && blanks > 0) {
            --blanks;
            zeroBeforePoint = true;
        }
        field.put(' ', blanks);
    } else {
        field.put('%');
    }
    if (form.negative) {
        field.put('-');
    }
    if (zeroBeforePoint) {
        field.put('0');
    }
    if (integerDigits > 0) {
        putDigitRun(field, form, 0, integerDigits, shape.separators);
    }
    if (shape.point) {
        field.put('.');
        // Below 1 the decimals start with -I zeros, which the run gives for indices below 0.
        putDigitRun(field, form, integerDigits, shape.decimals, false);
    }
    return field.str();
}

std::string numberText(std::int16_t value) {
    char text[8];
    text[0] = value < 0 ? '-' : ' ';
    const auto result = std::to_chars(text + 1, text + sizeof text, std::abs(int{value}));
    return std::string(text, result.ptr);
}

std::string numberText(float value) {
    if (!std::isfinite(value)) {
        raiseFault(FaultCode::Overflow);
    }
    constexpr int SignificantDigits = 7;
    DecimalDigits form = decimalDigitsOf(static_cast<double>(value));
    roundToDigits(form, SignificantDigits);
    // Zero is the digit 0 before the point.
    const int integerDigits = form.isZero() ? 1 : form.integerDigits();

    std::string out;
    out.reserve(16);
    out.push_back(form.negative ? '-' : ' ');
    if (form.power >= -SignificantDigits && integerDigits <= SignificantDigits) {
        for (int position = integerDigits - 1; position >= 0; --position) {
            out.push_back(form.digitAt(position));
        }
        if (form.power < 0) {
            out.push_back('.');
            for (int position = -1; position >= form.power; --position) {
                out.push_back(form.digitAt(position));
            }
        }
        return out;
    }
    out.push_back(form.digits[0]);
    if (form.count > 1) {
        out.push_back('.');
        out.append(form.digits + 1, form.digits + form.count);
    }
    out.push_back('E');
    appendExponentDigits(out, integerDigits - 1);
    return out;
}

namespace {

bool isSkippedBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads characters of a number, passing over the blanks that may stand anywhere in it.
class NumberReader {
  public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    // The next character that is not a blank, upper-cased, or '\0' at the end.
    char peek() {
        while (at_ < text_.size() && isSkippedBlank(text_[at_])) {
            ++at_;
        }
        return at_ < text_.size() ? upper(text_[at_]) : '\0';
    }
    void advance() { ++at_; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// The decimal value read: its significant digits and a power of ten. Which double is nearest
// is settled by the first 769 significant digits and by whether any digit after them is not
// zero, so past `KeptDigits` the digits only count for the magnitude and for that one fact.
struct DecimalRead {
    static constexpr int KeptDigits = 800;

    bool negative = false;
    char digits[KeptDigits] = {};
    int count = 0;
    bool nonZeroDropped = false;
    long power = 0;
};

// Beyond this the value is either far outside the double range or zero; holding the
// exponent there keeps the arithmetic small.
constexpr long HeldExponent = 100000;

void readMantissa(NumberReader& reader, DecimalRead& read) {
    bool afterPoint = false;
    for (char c = reader.peek(); isDigit(c) || (c == '.' && !afterPoint); c = reader.peek()) {
        reader.advance();
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (c == '0' && read.count == 0) {
            // Not significant: after the point it only moves the point.
            if (afterPoint) {
                --read.power;
            }
        } else if (read.count < DecimalRead::KeptDigits) {
            read.digits[read.count++] = c;
            if (afterPoint) {
                --read.power;
            }
        } else {
            // Past the kept digits, one before the point still counts for the magnitude.
            if (!afterPoint) {
                ++read.power;
            }
            read.nonZeroDropped = read.nonZeroDropped || c != '0';
        }
    }
}

long readExponent(NumberReader& reader) {
    const char marker = reader.peek();
    if (marker != 'E' && marker != 'D') {
        return 0;
    }
    reader.advance();
    bool negative = false;
    const char sign = reader.peek();
    if (sign == '+' || sign == '-') {
        negative = sign == '-';
        reader.advance();
    }
    long exponent = 0;
    for (char c = reader.peek(); isDigit(c); c = reader.peek()) {
        reader.advance();
        exponent = std::min(exponent * 10 + (c - '0'), HeldExponent);
    }
    return negative ? -exponent : exponent;
}

double nearestDouble(const DecimalRead& read) {
    if (read.count == 0) {
        return 0.0;
    }
    // The exponent of the leading digit decides the range before any rounding is done.
    const long leadingExponent = read.count - 1 + read.power;
    if (leadingExponent > 400) {
        raiseFault(FaultCode::Overflow);
    }
    if (leadingExponent < -400) {
        return 0.0;
    }
    // "<digits>e<power>": fast_float rounds a decimal text correctly to the nearest double, an
    // overflow to infinity and an underflow to zero. A final 1 stands for the dropped digits
    // that were not all zeros: it tips a tie the way they would.
    char text[DecimalRead::KeptDigits + 1 + 2 + 20];
    char* end = std::copy(read.digits, read.digits + read.count, text);
    long power = read.power;
    if (read.nonZeroDropped) {
        *end++ = '1';
        --power;
    }
    *end++ = 'e';
    end = std::to_chars(end, text + sizeof text, power).ptr;
    double magnitude = 0.0;
    fast_float::from_chars(text, end, magnitude);
    if (std::isinf(magnitude)) {
        raiseFault(FaultCode::Overflow);
    }
    // The runtime has no negative zero: -0 and a tiny negative value read as 0.
    return read.negative && magnitude != 0.0 ? -magnitude : magnitude;
}

int digitValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

// "&H" hexadecimal or "&O" / "&" octal digits, read as a whole number; no blanks inside.
double parseRadixInteger(std::string_view text) {
    std::size_t at = 1;  // past the '&'
    int radix = 8;
    if (at < text.size() && upper(text[at]) == 'H') {
        radix = 16;
        ++at;
    } else if (at < text.size() && upper(text[at]) == 'O') {
        ++at;
    }
    double value = 0.0;
    for (; at < text.size(); ++at) {
        const int digit = digitValue(upper(text[at]));
        if (digit >= radix) {
            break;
        }
        value = value * radix + digit;
    }
    if (std::isinf(value)) {
        raiseFault(FaultCode::Overflow);
    }
    return value;
}

}  // namespace

double parseNumber(std::string_view text) {
    NumberReader reader(text);
    const char first = reader.peek();
    if (first == '&') {
        const std::size_t ampersand = text.find('&');
        return parseRadixInteger(text.substr(ampersand));
    }
    DecimalRead read;
    if (first == '+' || first == '-') {
        read.negative = first == '-';
        reader.advance();
    }
    readMantissa(reader, read);
    const long exponent = readExponent(reader);
    read.power = std::clamp(read.power + exponent, -4 * HeldExponent, 4 * HeldExponent);
    return nearestDouble(read);
}

}  // namespace mensurator
