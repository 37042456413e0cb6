/*
 * Pins the unit tables to literal values written out here, so a changed name, byte or factor fails
 * a test. One shared list of expected titles and entry names drives the checks on titles, counts,
 * names and units. The factor tests then compare stored doubles by bit pattern, first those
 * widened from a single float, then those multiplied out from widened floats. The remaining tests
 * cover the one divisor that differs from 1, lookups outside the tables, and the name list built
 * for a category. Entries are numbered from 1 throughout, while the vectors here are indexed from
 * 0.
 */
#include "convert/unit_catalogue.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/fault.hpp"

namespace mensurator {
namespace {

// Comparing bit patterns leaves no tolerance: a factor off by one unit in the last place fails,
// and 0.0 and -0.0 count as different, which == would not notice.
std::uint64_t bitsOf(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// The names stand in entry order: names[k] is what the catalogue must give for entry k + 1.
struct CategoryCase {
    int category;
    const char* title;
    std::vector<std::string> names;
};

// The non-ASCII characters are written as single raw bytes, so the source file's encoding cannot
// change them. A hex escape takes in every hex digit that follows it, so each one here must be
// followed by a space or the end of the literal.
const std::vector<CategoryCase> Catalogue{
    {category::Length,
     " Length ",
     {"Millimetre", "Centimetre", "Decimetre", "Metre", "Kilometre", "Inch", "Feet", "Yard",
      "Fathom", "Chain", "Furlong", "Mile"}},
    {category::Area,
     " Area ",
     {"Millimetre\xFD", "Centimetre\xFD", "Decimetre\xFD", "Metre\xFD", "Kilometre\xFD", "Inch\xFD",
      "Feet\xFD", "Yard\xFD", "Acre", "Hectare", "Mile\xFD"}},
    {category::Volume,
     " Volume ",
     {"Millilitre", "Litre", "Kilolitre", "Megalitre", "US Fluid Ounce", "UK Fluid Ounce",
      "US Pint", "UK Pint", "US Quart", "UK Quart", "US Gallon", "UK Gallon", "Peck", "Bushel"}},
    {category::Cubic,
     " Cubic ",
     {"Cubic Millimetre", "Cubic Centimetre", "Cubic Decimetre", "Cubic Metre", "Cubic Inch",
      "Cubic Foot", "Cubic Yard"}},
    {category::Weight,
     " Weight ",
     {"Gram", "Kilogram", "Metric Tonne", "Ounce", "Pound", "Stone", "cwt", "Short Ton",
      "Long Ton"}},
    {category::Time, " Time ", {"Second", "Minute", "Hour", "Day", "Week", "Year"}},
    {category::Speed,
     " Speed ",
     {"Metre/second", "Metre/hour", "KPH", "Feet/second", "MPH", "Knot"}},
    {category::Numbers, " Numbers ", {"Decimal", "Octal", "Binary", "Hexadecimal"}},
    {category::Misc,
     " Misc ",
     {"US Mpg \x1A Km/litre", "UK Mpg \x1A Km/litre", "Km/litre \x1A Mpg US",
      "Km/litre \x1A Mpg UK", "Celsius \x1A Fahrenheit", "Fahrenheit \x1A Celsius",
      "English Numbers \x1A Roman", "Roman Numbers \x1A English"}},
};

TEST(UnitCatalogue, TitlesCountsAndNamesAreTheExactBytes) {
    for (const CategoryCase& expected : Catalogue) {
        // The name checks below print no category of their own, so the trace tells which one
        // failed.
        SCOPED_TRACE(expected.title);
        EXPECT_EQ(UnitCatalogue::title(expected.category), expected.title);
        // A wrong count ends the test here, before the loop asks for entries the category may not
        // have.
        ASSERT_EQ(UnitCatalogue::entryCount(expected.category),
                  static_cast<int>(expected.names.size()));
        // Index 0 asks for entry 1: for Length, k runs from 0 to 11 and the entries from 1,
        // "Millimetre", to 12, "Mile".
        for (std::size_t k = 0; k < expected.names.size(); ++k) {
            EXPECT_EQ(UnitCatalogue::entryName(expected.category, static_cast<int>(k) + 1),
                      expected.names[k]);
        }
    }
}

TEST(UnitCatalogue, OnlyTheSevenUnitCategoriesHaveUnitsAndTheirNamesAreTheEntries) {
    for (const CategoryCase& expected : Catalogue) {
        const auto units = UnitCatalogue::units(expected.category);
        // Numbers and Misc have entries to choose but no factors. The comparison relies on their
        // ids being higher than those of the seven categories with units.
        if (expected.category >= category::Numbers) {
            EXPECT_TRUE(units.empty()) << expected.title;
            continue;
        }
        // Must stop the test on a mismatch, because units[k] and units[0] below are read without a
        // bounds check.
        ASSERT_EQ(units.size(), expected.names.size()) << expected.title;
        for (std::size_t k = 0; k < units.size(); ++k) {
            EXPECT_EQ(units[k].name, expected.names[k]);
        }
        // The other factors of a category are relative to this one: Length counts in millimetres,
        // so Inch holds about 25.4.
        EXPECT_EQ(units[0].toBase, 1.0) << "the first unit is the base unit";
    }
}

// Each stored factor must be the single-precision constant widened exactly, bit for bit.
struct WidenedCase {
    const char* what;
    double stored;
    float single;
};

// A factor stored as the double 25.4 would fail, because 25.4f widens to 25.399999618530273.
// Retyping a factor as a double literal therefore changes conversion results, even though the
// digits look the same.
TEST(UnitCatalogue, SinglePrecisionFactorsAreTheWidenedFloatsBitForBit) {
    using UC = UnitCatalogue;
    // These shorthands take the entry number, counted from 1, so L(6) is Inch and not the seventh
    // name.
    const auto L = [](int k) { return UC::unit(category::Length, k); };
    const auto A = [](int k) { return UC::unit(category::Area, k); };
    const auto V = [](int k) { return UC::unit(category::Volume, k); };
    const auto C = [](int k) { return UC::unit(category::Cubic, k); };
    const auto W = [](int k) { return UC::unit(category::Weight, k); };
    const auto S = [](int k) { return UC::unit(category::Speed, k); };
    // The lookups run while the array is being built, so a Fault from any of them ends the test
    // before the first comparison.
    const WidenedCase cases[] = {
        {"Inch to", L(6).toBase, 25.4f},
        {"Inch list", L(6).listMultiplier, 0.393701f},
        {"Feet to", L(7).toBase, 304.8f},
        {"Feet list", L(7).listMultiplier, 0.328084f},
        {"Yard to", L(8).toBase, 914.4f},
        {"Yard list", L(8).listMultiplier, 0.109361f},
        {"Fathom list", L(9).listDivisor, 1828.715f},
        {"Chain list", L(10).listMultiplier, 0.497096f},
        {"Furlong list", L(11).listMultiplier, 0.497096f},
        {"Mile list", L(12).listMultiplier, 0.6214f},
        {"Inch2 to", A(6).toBase, 645.16f},
        {"Inch2 list", A(6).listMultiplier, 0.00155f},
        {"Feet2 list", A(7).listMultiplier, 0.00155f},
        {"Yard2 list", A(8).listMultiplier, 0.00155f},
        {"Acre list", A(9).listMultiplier, 0.00155f},
        {"Hectare list", A(10).listMultiplier, 0.00155f},
        {"Mile2 list", A(11).listMultiplier, 0.00155f},
        {"US fl oz to", V(5).toBase, 29.6f},
        {"US fl oz list", V(5).listMultiplier, 0.0337838f},
        {"UK fl oz to", V(6).toBase, 28.41313f},
        {"UK fl oz list", V(6).listMultiplier, 0.035195f},
        {"US pint to", V(7).toBase, 473.1712f},
        {"US pint list", V(7).listMultiplier, 2.113376f},
        {"UK pint to", V(8).toBase, 568.2464f},
        {"UK pint list", V(8).listMultiplier, 1.759752f},
        {"US quart to", V(9).toBase, 946.3424f},
        {"US quart list", V(9).listDivisor, 946.3531f},
        {"UK quart to", V(10).toBase, 1136.493f},
        {"UK quart list", V(10).listDivisor, 1136.522f},
        {"US gallon to", V(11).toBase, 3785.011f},
        {"US gallon list", V(11).listMultiplier, 0.264173f},
        {"UK gallon to", V(12).toBase, 4547.522f},
        {"UK gallon list", V(12).listMultiplier, 0.219969f},
        {"Peck to", V(13).toBase, 9095.044f},
        {"Peck list", V(13).listDivisor, 9095.044f},
        {"Bushel to", V(14).toBase, 36380.17f},
        {"Bushel list", V(14).listDivisor, 36380.17f},
        {"Cubic inch to", C(5).toBase, 16387.1f},
        {"Cubic inch list", C(5).listMultiplier, 0.0610236f},
        {"Cubic foot list", C(6).listMultiplier, 0.0353147f},
        {"Cubic yard list", C(7).listMultiplier, 0.0130795f},
        {"Ounce to", W(4).toBase, 28.3575f},
        {"Ounce list", W(4).listMultiplier, 0.035264f},
        {"Pound to", W(5).toBase, 453.593f},
        {"Pound list", W(5).listMultiplier, 0.220462f},
        {"Stone to", W(6).toBase, 6350.295f},
        {"Stone list", W(6).listMultiplier, 0.220462f},
        {"cwt to", W(7).toBase, 50802.68f},
        {"cwt list", W(7).listMultiplier, 0.196841f},
        {"Metre/hour to", S(2).toBase, 0.277778f},
        {"KPH to", S(3).toBase, 0.277778f},
        {"KPH list", S(3).listMultiplier, 3.6f},
        {"Feet/second to", S(4).toBase, 0.3048f},
        {"Feet/second list", S(4).listMultiplier, 3.28084f},
        {"MPH to", S(5).toBase, 0.44704f},
        {"MPH list", S(5).listMultiplier, 2.23694f},
        {"Knot list", S(6).listMultiplier, 1.946f},
    };
    for (const WidenedCase& c : cases) {
        // Widening a float to double loses nothing, so the cast adds no rounding of its own and
        // the bits must agree exactly.
        EXPECT_EQ(bitsOf(c.stored), bitsOf(static_cast<double>(c.single))) << c.what;
    }
    // The widening is what the listed digits show, so the doubles are the ones written out.
    EXPECT_EQ(static_cast<double>(25.4f), 25.399999618530273);
    // Floats between 1024 and 2048 lie 1/8192 apart, so 1828.715 itself cannot be held and the
    // nearest value is about 0.000034 lower.
    EXPECT_EQ(static_cast<double>(1828.715f), 1828.7149658203125);
    EXPECT_EQ(static_cast<double>(0.277778f), 0.2777779996395111);
}

// The product is worked out here from its float parts, and exact is the same result as a literal,
// so neither the table nor the arithmetic is taken on trust.
struct ProductCase {
    const char* what;
    double stored;
    double product;
    double exact;
};

// Widening has to come before multiplying. 1000 times the widened 1.8288f is 1828.7999629974365,
// whereas a product formed in float would be rounded again to the coarser float spacing.
TEST(UnitCatalogue, ProductFactorsAreTheExactDoubleProductsOfTheWidenedFloats) {
    using UC = UnitCatalogue;
    const ProductCase cases[] = {
        {"Fathom", UC::unit(category::Length, 9).toBase, 1000 * static_cast<double>(1.8288f),
         1828.7999629974365},
        {"Chain", UC::unit(category::Length, 10).toBase, 1000 * static_cast<double>(20.1168f),
         20116.80030822754},
        {"Furlong", UC::unit(category::Length, 11).toBase, 1000 * static_cast<double>(201.168f),
         201167.99926757812},
        {"Hectare to", UC::unit(category::Area, 10).toBase,
         1000000 * static_cast<double>(9995.752f), 9995751953.125},
        {"Hectare list", UC::unit(category::Area, 10).listDivisor,
         6272640 * static_cast<double>(2.47f), 15493420.97946167},
        {"Knot", UC::unit(category::Speed, 6).toBase,
         static_cast<double>(1.85f) * static_cast<double>(0.277778f), 0.5138893059558391},
    };
    for (const ProductCase& c : cases) {
        // Checks the test's own arithmetic first; if only the next line fails, the stored factor
        // is what differs.
        EXPECT_EQ(bitsOf(c.product), bitsOf(c.exact)) << c.what;
        EXPECT_EQ(bitsOf(c.stored), bitsOf(c.exact)) << c.what;
    }
}

// Metre/hour has a toBase of about 0.277778, the KPH factor, and the divisor of 1000 brings it
// down to about 0.000278 metres per second.
TEST(UnitCatalogue, OnlyMetrePerHourDividesOnTheWayToTheBase) {
    // Counting from Length to Speed relies on the ids of the unit categories being consecutive.
    for (int c = category::Length; c <= category::Speed; ++c) {
        for (const UnitDef& unit : UnitCatalogue::units(c)) {
            const double expected = unit.name == "Metre/hour" ? 1000.0 : 1.0;
            EXPECT_EQ(unit.toBaseDivisor, expected) << unit.name;
        }
    }
}

// Ids 0 and 10 belong to no category. Length has 12 entries, so 0 and 13 miss on either side, and
// Speed has 6, so 7 is one too many. Numbers does have an entry 1, but no unit behind it.
TEST(UnitCatalogue, LookupsOutsideTheTableAreFaults) {
    EXPECT_THROW(UnitCatalogue::title(0), Fault);
    EXPECT_THROW(UnitCatalogue::entryCount(10), Fault);
    EXPECT_THROW(UnitCatalogue::entryName(category::Length, 0), Fault);
    EXPECT_THROW(UnitCatalogue::entryName(category::Length, 13), Fault);
    EXPECT_THROW(UnitCatalogue::unit(category::Numbers, 1), Fault);
    EXPECT_THROW(UnitCatalogue::unit(category::Speed, 7), Fault);
}

// A category's names are its own: nothing of a category opened before is left among them.
TEST(EntryNamesOf, HoldsTheCategorysEntriesAndNothingElse) {
    const std::vector<std::string> time = entryNamesOf(category::Time);
    // front() and back() are undefined on an empty vector, so the size must hold before they are
    // called.
    ASSERT_EQ(time.size(), 6u);
    EXPECT_EQ(time.front(), "Second");
    EXPECT_EQ(time.back(), "Year");
    // Numbers has four names against the six of Time just fetched, so comparing the whole vector
    // would show any left over.
    EXPECT_EQ(entryNamesOf(category::Numbers),
              (std::vector<std::string>{"Decimal", "Octal", "Binary", "Hexadecimal"}));
    EXPECT_THROW(entryNamesOf(0), Fault);
}

}  // namespace
}  // namespace mensurator
