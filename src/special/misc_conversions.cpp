/*
 * Converts one fuel-economy, temperature or Roman-numeral entry and writes its label and result to
 * the screen. convertMisc writes the label first, then hands the Roman entries to their own
 * converters, one taking the number and the other the typed text. The remaining entries go through
 * miscResult, which picks the constants for ratio or linear, and the outcome is laid out under the
 * picture that pictureOf chooses.
 */
#include "special/misc_conversions.hpp"

#include <string_view>

#include "console/step_screen.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "runtime/numeric.hpp"
#include "special/roman_numerals.hpp"

namespace mensurator {

namespace {

using namespace misc_entry;

// Single-precision constants widened to double; the widening shows in the results (100 C is
// 211.999995 F), so the tables hold the exact widened values.
constexpr double KilometresPerMile = 1.6093000173568726;
constexpr double LitresPerUsGallon = 3.785399913787842;
constexpr double LitresPerUkGallon = 4.54610013961792;
constexpr double MilesPerKilometre = 0.6213880181312561;
constexpr double UsGallonsPerLitre = 0.2641730010509491;
constexpr double UkGallonsPerLitre = 0.2199690043926239;
constexpr double FahrenheitPerCelsius = 1.7999999523162842;
constexpr double FreezingFahrenheit = 32;
constexpr double CelsiusPerFahrenheit = 0.5555559992790222;
// This is -32 times the factor above, so 32 F comes out as 0.
constexpr double CelsiusAtZeroFahrenheit = -17.77779197692871;

// Rounds to double only once, at the end: 25 US mpg is 25 * 1.6093 / 3.7854, about 10.63, shown as
// 10.6.
double ratio(double amount, double multiplier, double divisor) {
    return toDouble(divide(static_cast<long double>(amount) * multiplier, divisor));
}

double linear(double amount, double factor, double offset) {
    return toDouble(static_cast<long double>(amount) * factor + offset);
}

// Relies on the temperature entries being numbered above the fuel ones; 7 and 8 do not get here,
// because convertMisc returns first.
std::string_view pictureOf(int entry) {
    return entry >= CelsiusToFahrenheit ? picture::Temperature : picture::FuelEconomy;
}

}  // namespace

double miscResult(int entry, double amount) {
    switch (entry) {
        case UsMpgToKmPerLitre:
            return ratio(amount, KilometresPerMile, LitresPerUsGallon);
        case UkMpgToKmPerLitre:
            return ratio(amount, KilometresPerMile, LitresPerUkGallon);
        case KmPerLitreToUsMpg:
            return ratio(amount, MilesPerKilometre, UsGallonsPerLitre);
        case KmPerLitreToUkMpg:
            return ratio(amount, MilesPerKilometre, UkGallonsPerLitre);
        case CelsiusToFahrenheit:
            return linear(amount, FahrenheitPerCelsius, FreezingFahrenheit);
        case FahrenheitToCelsius:
            return linear(amount, CelsiusPerFahrenheit, CelsiusAtZeroFahrenheit);
        default:
            raiseFault(FaultCode::IllegalFunctionCall);
    }
}

void convertMisc(TextScreen& screen, const ResultArea& area, EntryNames names, int entry,
                 std::string_view text, double value) {
    StepScreen out(screen);
    out.setColours(ResultForeground, ResultBackground);
    oneStep([&] { out.putLineAt(MiscResultRow, LabelColumn, itemAt(names, entry)); });
    switch (entry) {
        case DecimalToRoman:
            romanFromDecimal(screen, value);
            return;
        case RomanToDecimal:
            decimalFromRoman(screen, text);
            return;
        default:
            break;
    }
    double result = 0;
    // The number is written only if the conversion step succeeds; otherwise the initial 0 would
    // appear as a genuine result.
    if (oneStep([&] { result = miscResult(entry, value); })) {
        out.putNumberAt(MiscResultRow, area.entryColumn, result, pictureOf(entry));
    }
}

}  // namespace mensurator
