/*
 * Keeps the constant tables behind the converter: names and conversion factors for the seven unit
 * categories, bare names for the other two. Each table is sized from EntryCounts and gathered into
 * Categories, where a category's position is its number less one; a compile-time check holds the
 * tables to those counts. Lookups count from 1, pass through categoryDef and, where an entry is
 * given, entryIndex, and fault before touching a table when a number is out of range. Nothing here
 * changes at run time, so the views and references handed out stay valid for the whole program.
 */
#include "convert/unit_catalogue.hpp"

#include <array>
#include <cstddef>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

// Most factors are single-precision constants widened to double. Amounts reach 15 digits, so
// the widening shows in the listed decimals (1 000 000 Inch is 25,399,999.6185 mm): the
// tables hold the exact widened doubles, not the decimals they were written from. A factor
// written as a product (1000 x 1.8288) is the exact double product of the widened single.

constexpr std::array<UnitDef, entryCountOf(category::Length)> LengthUnits{{
    {"Millimetre", 1, 1, 1, 1},
    {"Centimetre", 10, 1, 1, 10},
    {"Decimetre", 100, 1, 1, 100},
    {"Metre", 1000, 1, 1, 1000},
    {"Kilometre", 1000000, 1, 1, 1000000},
    {"Inch", 25.399999618530273, 1, 0.3937009871006012, 10},
    {"Feet", 304.79998779296875, 1, 0.32808399200439453, 100},
    {"Yard", 914.4000244140625, 1, 0.10936100035905838, 100},
    {"Fathom", 1828.7999629974365, 1, 1, 1828.7149658203125},
    {"Chain", 20116.80030822754, 1, 0.4970960021018982, 10000},
    {"Furlong", 201167.99926757812, 1, 0.4970960021018982, 100000},
    {"Mile", 1609300, 1, 0.621399998664856, 1000000},
}};

// Byte 253 is the code page 437 superscript two.
constexpr double SquareInchesPerSquareMillimetre = 0.001550000044517219;
// The base unit is the square millimetre. The rows from Inch on list by turning it into square
// inches and dividing by the square inches in the unit, such as 144 for Feet. One Acre becomes
// 4046900000, which lists back as about 6272695.18 / 6272640 = 1.0000088, not exactly 1.
constexpr std::array<UnitDef, entryCountOf(category::Area)> AreaUnits{{
    {"Millimetre\xFD", 1, 1, 1, 1},
    {"Centimetre\xFD", 100, 1, 1, 100},
    {"Decimetre\xFD", 10000, 1, 1, 10000},
    {"Metre\xFD", 1000000, 1, 1, 1000000},
    {"Kilometre\xFD", 1000000000000, 1, 1, 1000000000000},
    {"Inch\xFD", 645.1599731445312, 1, SquareInchesPerSquareMillimetre, 1},
    {"Feet\xFD", 92903, 1, SquareInchesPerSquareMillimetre, 144},
    {"Yard\xFD", 836130, 1, SquareInchesPerSquareMillimetre, 1296},
    {"Acre", 4046900000, 1, SquareInchesPerSquareMillimetre, 6272640},
    {"Hectare", 9995751953.125, 1, SquareInchesPerSquareMillimetre, 15493420.97946167},
    {"Mile\xFD", 2590000000000, 1, SquareInchesPerSquareMillimetre, 4014489600},
}};

// The base unit is the millilitre. One US Quart goes in as 946.3424 but is listed with the divisor
// 946.3531, so it reads back as about 0.9999887; Peck and Bushel use one number both ways and read
// back as 1.
constexpr std::array<UnitDef, entryCountOf(category::Volume)> VolumeUnits{{
    {"Millilitre", 1, 1, 1, 1},
    {"Litre", 1000, 1, 1, 1000},
    {"Kilolitre", 1000000, 1, 1, 1000000},
    {"Megalitre", 1000000000, 1, 1, 1000000000},
    {"US Fluid Ounce", 29.600000381469727, 1, 0.03378380089998245, 1},
    {"UK Fluid Ounce", 28.413129806518555, 1, 0.0351950004696846, 1},
    {"US Pint", 473.17120361328125, 1, 2.1133759021759033, 1000},
    {"UK Pint", 568.2463989257812, 1, 1.7597520351409912, 1000},
    {"US Quart", 946.3424072265625, 1, 1, 946.3530883789062},
    {"UK Quart", 1136.4930419921875, 1, 1, 1136.52197265625},
    {"US Gallon", 3785.010986328125, 1, 0.2641730010509491, 1000},
    {"UK Gallon", 4547.52197265625, 1, 0.2199690043926239, 1000},
    {"Peck", 9095.0439453125, 1, 1, 9095.0439453125},
    {"Bushel", 36380.171875, 1, 1, 36380.171875},
}};

// The base unit is the cubic millimetre, not the millilitre of Volume, so base values cannot be
// carried between the two categories: they differ by a factor of 1000.
constexpr std::array<UnitDef, entryCountOf(category::Cubic)> CubicUnits{{
    {"Cubic Millimetre", 1, 1, 1, 1},
    {"Cubic Centimetre", 1000, 1, 1, 1000},
    {"Cubic Decimetre", 1000000, 1, 1, 1000000},
    {"Cubic Metre", 1000000000, 1, 1, 1000000000},
    {"Cubic Inch", 16387.099609375, 1, 0.06102360039949417, 1000},
    {"Cubic Foot", 28316820, 1, 0.03531470149755478, 1000000},
    {"Cubic Yard", 764555000, 1, 0.013079499825835228, 10000000},
}};

// The value is pounds per hundred grams, so the rows using it carry an extra 100 in their divisor:
// a Pound lists as 453.593 x 0.220462 / 100, about 1, and Stone divides by 14 x 100 = 1400.
constexpr double PoundsPerGram = 0.22046199440956116;
constexpr std::array<UnitDef, entryCountOf(category::Weight)> WeightUnits{{
    {"Gram", 1, 1, 1, 1},
    {"Kilogram", 1000, 1, 1, 1000},
    {"Metric Tonne", 1000000, 1, 1, 1000000},
    {"Ounce", 28.357500076293945, 1, 0.03526400029659271, 1},
    {"Pound", 453.5929870605469, 1, PoundsPerGram, 100},
    {"Stone", 6350.294921875, 1, PoundsPerGram, 1400},
    {"cwt", 50802.6796875, 1, 0.19684100151062012, 10000},
    {"Short Ton", 907441, 1, 1, 907441},
    {"Long Ton", 1016260, 1, 1, 1016260},
}};

// A year is 365 days.
constexpr std::array<UnitDef, entryCountOf(category::Time)> TimeUnits{{
    {"Second", 1, 1, 1, 1},
    {"Minute", 60, 1, 1, 60},
    {"Hour", 3600, 1, 1, 3600},
    {"Day", 86400, 1, 1, 86400},
    {"Week", 604800, 1, 1, 604800},
    {"Year", 31536000, 1, 1, 31536000},
}};

// Metre/hour multiplies by the KPH factor and then divides by 1000, in that order; a single
// combined factor would round differently.
constexpr double MetresPerSecondPerKph = 0.2777779996395111;
// The base unit is the metre per second. An amount of 3600 Metre/hour becomes 3600 x 0.277778 /
// 1000, about 1.0000008, and lists back through the exact 3600 as about 3600.003.
constexpr std::array<UnitDef, entryCountOf(category::Speed)> SpeedUnits{{
    {"Metre/second", 1, 1, 1, 1},
    {"Metre/hour", MetresPerSecondPerKph, 1000, 3600, 1},
    {"KPH", MetresPerSecondPerKph, 1, 3.5999999046325684, 1},
    {"Feet/second", 0.30480000376701355, 1, 3.2808399200439453, 1},
    {"MPH", 0.44703999161720276, 1, 2.2369399070739746, 1},
    {"Knot", 0.5138893059558391, 1, 1.9459999799728394, 1},
}};

constexpr std::array<std::string_view, entryCountOf(category::Numbers)> NumbersEntries{
    "Decimal",
    "Octal",
    "Binary",
    "Hexadecimal",
};

// Byte 26 is the code page 437 right arrow between the two sides of a conversion.
constexpr std::array<std::string_view, entryCountOf(category::Misc)> MiscEntries{
    "US Mpg \x1A Km/litre",       "UK Mpg \x1A Km/litre",       "Km/litre \x1A Mpg US",
    "Km/litre \x1A Mpg UK",       "Celsius \x1A Fahrenheit",    "Fahrenheit \x1A Celsius",
    "English Numbers \x1A Roman", "Roman Numbers \x1A English",
};

// Only one of the two spans is filled per category; an empty units span is what marks a category
// as having no conversion factors. Both are views that own nothing, so they must point at tables
// with static storage.
struct CategoryDef {
    std::string_view title;
    std::span<const UnitDef> units;
    // The entries of a category without units.
    std::span<const std::string_view> otherEntries;

    constexpr int entryCount() const {
        return static_cast<int>(units.empty() ? otherEntries.size() : units.size());
    }
};

// The order must follow the category numbers. The check below compares only counts and empty
// names: Time and Speed both have six entries, so swapping those two rows would still compile.
constexpr std::array<CategoryDef, category::Count> Categories{{
    {" Length ", LengthUnits, {}},
    {" Area ", AreaUnits, {}},
    {" Volume ", VolumeUnits, {}},
    {" Cubic ", CubicUnits, {}},
    {" Weight ", WeightUnits, {}},
    {" Time ", TimeUnits, {}},
    {" Speed ", SpeedUnits, {}},
    {" Numbers ", {}, NumbersEntries},
    {" Misc ", {}, MiscEntries},
}};

// Each table is as long as its category's count says and holds no row left out (a short
// table would list a nameless unit of factor 0).
constexpr bool tablesMatchTheirCounts() {
    for (std::size_t index = 0; index < Categories.size(); ++index) {
        const CategoryDef& def = Categories[index];
        if (def.entryCount() != EntryCounts[index]) {
            return false;
        }
        for (const UnitDef& unit : def.units) {
            if (unit.name.empty()) {
                return false;
            }
        }
        for (const std::string_view name : def.otherEntries) {
            if (name.empty()) {
                return false;
            }
        }
    }
    return true;
}
// Also fires when the counts agree but a name is empty, which is how a row left out of a
// fixed-size table shows up.
static_assert(tablesMatchTheirCounts(), "a category's table and its entry count differ");

// Callers index a table straight after this, so control must not return to them when the condition
// is false.
void requireThat(bool valid) {
    if (!valid) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
}

// The range is checked before the cast, since category 0 would otherwise wrap to a huge index.
// Category 9 gives index 8.
const CategoryDef& categoryDef(int category) {
    requireThat(category >= 1 && category <= category::Count);
    return Categories[static_cast<std::size_t>(category - 1)];
}

std::size_t entryIndex(const CategoryDef& def, int entry) {
    requireThat(entry >= 1 && entry <= def.entryCount());
    return static_cast<std::size_t>(entry - 1);
}

}  // namespace

std::string_view UnitCatalogue::title(int category) {
    return categoryDef(category).title;
}

int UnitCatalogue::entryCount(int category) {
    return categoryDef(category).entryCount();
}

std::string_view UnitCatalogue::entryName(int category, int entry) {
    const CategoryDef& def = categoryDef(category);
    const std::size_t index = entryIndex(def, entry);
    return def.units.empty() ? def.otherEntries[index] : def.units[index].name;
}

std::span<const UnitDef> UnitCatalogue::units(int category) {
    return categoryDef(category).units;
}

const UnitDef& UnitCatalogue::unit(int category, int entry) {
    const CategoryDef& def = categoryDef(category);
    // Must come before entryIndex, which also accepts entries of categories without units: entry 3
    // of Numbers would pass there and then index an empty span.
    requireThat(!def.units.empty());
    return def.units[entryIndex(def, entry)];
}

std::vector<std::string> entryNamesOf(int category) {
    const int count = UnitCatalogue::entryCount(category);
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(count));
    for (int entry = 1; entry <= count; ++entry) {
        // Copies each name into a string of its own; emplace_back is needed because a string_view
        // does not convert to std::string implicitly.
        names.emplace_back(UnitCatalogue::entryName(category, entry));
    }
    return names;
}

}  // namespace mensurator
