/*
 * Keeps one constant table of symbols and looks entries up in it. An entry is first turned into
 * its catalogue name; rowOf() finds the row with that category and name, and words() splits the
 * wanted symbol column at its blanks. The result is a vector of views into the table's string
 * literals, which live as long as the program, so callers may keep them. An entry without a row
 * and a row with an empty column both give an empty vector.
 */
#include "cli/unit_symbols.hpp"

#include <algorithm>
#include <array>

#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {

namespace {

// An entry by its category and its name as the catalogue writes it (code page 437), then its
// symbols, blank-separated: those naming the entry, and for Misc those naming its result.
struct SymbolRow {
    int category;
    // Compared byte for byte with the catalogue's name, so \xFD (the superscript two) and \x1A
    // (the arrow) must stay code page 437 bytes; a spelling that differs leaves the entry without
    // symbols.
    std::string_view name;
    // UTF-8, unlike the name. The degree sign's bytes C2 B0 stand in a literal of their own
    // because a C or F right after \xB0 would be read as further hex digits of the escape.
    std::string_view symbols;
    // Filled in for Misc rows only; empty for the rest.
    std::string_view resultSymbols;
};

// US measures where the US and the UK differ (gal, pt, qt, floz, ton, mpg), as GNU units
// takes them. Megalitre has none: its symbol differs from the millilitre's only in case.
constexpr std::array SymbolTable{
    SymbolRow{category::Length, "Millimetre", "mm", ""},
    SymbolRow{category::Length, "Centimetre", "cm", ""},
    SymbolRow{category::Length, "Decimetre", "dm", ""},
    SymbolRow{category::Length, "Metre", "m", ""},
    SymbolRow{category::Length, "Kilometre", "km", ""},
    SymbolRow{category::Length, "Inch", "in", ""},
    SymbolRow{category::Length, "Feet", "ft foot", ""},
    SymbolRow{category::Length, "Yard", "yd", ""},
    SymbolRow{category::Length, "Fathom", "ftm", ""},
    SymbolRow{category::Length, "Chain", "ch", ""},
    SymbolRow{category::Length, "Furlong", "fur", ""},
    SymbolRow{category::Length, "Mile", "mi", ""},

    SymbolRow{category::Area, "Millimetre\xFD", "mm2", ""},
    SymbolRow{category::Area, "Centimetre\xFD", "cm2", ""},
    SymbolRow{category::Area, "Decimetre\xFD", "dm2", ""},
    SymbolRow{category::Area, "Metre\xFD", "m2", ""},
    SymbolRow{category::Area, "Kilometre\xFD", "km2", ""},
    SymbolRow{category::Area, "Inch\xFD", "in2 sqin", ""},
    SymbolRow{category::Area, "Feet\xFD", "ft2 sqft", ""},
    SymbolRow{category::Area, "Yard\xFD", "yd2 sqyd", ""},
    SymbolRow{category::Area, "Acre", "ac", ""},
    SymbolRow{category::Area, "Hectare", "ha", ""},
    SymbolRow{category::Area, "Mile\xFD", "mi2 sqmi", ""},

    SymbolRow{category::Volume, "Millilitre", "ml", ""},
    SymbolRow{category::Volume, "Litre", "l", ""},
    SymbolRow{category::Volume, "Kilolitre", "kl", ""},
    SymbolRow{category::Volume, "US Fluid Ounce", "floz usfloz", ""},
    SymbolRow{category::Volume, "UK Fluid Ounce", "ukfloz", ""},
    SymbolRow{category::Volume, "US Pint", "pt uspt", ""},
    SymbolRow{category::Volume, "UK Pint", "ukpt", ""},
    SymbolRow{category::Volume, "US Quart", "qt usqt", ""},
    SymbolRow{category::Volume, "UK Quart", "ukqt", ""},
    SymbolRow{category::Volume, "US Gallon", "gal usgal", ""},
    SymbolRow{category::Volume, "UK Gallon", "ukgal", ""},
    SymbolRow{category::Volume, "Peck", "pk", ""},
    SymbolRow{category::Volume, "Bushel", "bu", ""},

    SymbolRow{category::Cubic, "Cubic Millimetre", "mm3", ""},
    SymbolRow{category::Cubic, "Cubic Centimetre", "cm3 cc", ""},
    SymbolRow{category::Cubic, "Cubic Decimetre", "dm3", ""},
    SymbolRow{category::Cubic, "Cubic Metre", "m3", ""},
    SymbolRow{category::Cubic, "Cubic Inch", "in3 cuin", ""},
    SymbolRow{category::Cubic, "Cubic Foot", "ft3 cuft", ""},
    SymbolRow{category::Cubic, "Cubic Yard", "yd3 cuyd", ""},

    SymbolRow{category::Weight, "Gram", "g", ""},
    SymbolRow{category::Weight, "Kilogram", "kg", ""},
    SymbolRow{category::Weight, "Metric Tonne", "t tonne", ""},
    SymbolRow{category::Weight, "Ounce", "oz", ""},
    SymbolRow{category::Weight, "Pound", "lb lbs", ""},
    SymbolRow{category::Weight, "Stone", "st", ""},
    SymbolRow{category::Weight, "Short Ton", "ton tn", ""},

    SymbolRow{category::Time, "Second", "s sec", ""},
    SymbolRow{category::Time, "Minute", "min m", ""},
    SymbolRow{category::Time, "Hour", "h hr", ""},
    SymbolRow{category::Time, "Day", "d", ""},
    SymbolRow{category::Time, "Week", "wk", ""},
    SymbolRow{category::Time, "Year", "yr y", ""},

    SymbolRow{category::Speed, "Metre/second", "m/s mps", ""},
    SymbolRow{category::Speed, "Metre/hour", "m/h", ""},
    SymbolRow{category::Speed, "KPH", "km/h kmh", ""},
    SymbolRow{category::Speed, "Feet/second", "ft/s fps", ""},
    SymbolRow{category::Speed, "MPH", "mi/h", ""},
    SymbolRow{category::Speed, "Knot", "kn kt", ""},

    SymbolRow{category::Numbers, "Decimal", "dec", ""},
    SymbolRow{category::Numbers, "Octal", "oct", ""},
    SymbolRow{category::Numbers, "Binary", "bin", ""},
    SymbolRow{category::Numbers, "Hexadecimal", "hex", ""},

    SymbolRow{category::Misc, "US Mpg \x1A Km/litre", "mpg usmpg", "km/l kmpl"},
    SymbolRow{category::Misc, "UK Mpg \x1A Km/litre", "ukmpg", "km/l kmpl"},
    SymbolRow{category::Misc, "Km/litre \x1A Mpg US", "", "mpg usmpg"},
    SymbolRow{category::Misc, "Km/litre \x1A Mpg UK", "", "mpg ukmpg"},
    SymbolRow{category::Misc, "Celsius \x1A Fahrenheit",
              "\xC2\xB0"
              "C C degC",
              "\xC2\xB0"
              "F F degF"},
    SymbolRow{category::Misc, "Fahrenheit \x1A Celsius",
              "\xC2\xB0"
              "F F degF",
              "\xC2\xB0"
              "C C degC"},
    SymbolRow{category::Misc, "English Numbers \x1A Roman", "", "roman"},
    SymbolRow{category::Misc, "Roman Numbers \x1A English", "", "dec decimal"},
};

// Splits at blanks without copying: "floz usfloz" gives "floz" and leaves "usfloz", whose end is
// taken at its size, 6, and then nothing is left. The views are good only as long as the text they
// came from.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> found;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find(' '), text.size());
        // A leading or doubled blank makes an empty word, which is skipped.
        if (end > 0) {
            found.push_back(text.substr(0, end));
        }
        // The last word has no blank after it, and removing more than the view holds is undefined,
        // hence the limit.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return found;
}

// Rows are tied to entries by name, not by position, so the table's order is free, but renaming an
// entry in the catalogue calls for the same change here. The pointer is into the constant table,
// null where no row matches.
const SymbolRow* rowOf(const EntryRef& entry) {
    const std::string_view name = UnitCatalogue::entryName(entry.category, entry.entry);
    const auto row = std::find_if(SymbolTable.begin(), SymbolTable.end(), [&](const SymbolRow& r) {
        return r.category == entry.category && r.name == name;
    });
    return row == SymbolTable.end() ? nullptr : &*row;
}

}  // namespace

std::vector<std::string_view> entrySymbols(const EntryRef& entry) {
    const SymbolRow* row = rowOf(entry);
    return row ? words(row->symbols) : std::vector<std::string_view>{};
}

// For "Km/litre \x1A Mpg US" this gives "mpg" and "usmpg", while entrySymbols() gives nothing.
std::vector<std::string_view> resultSymbols(const EntryRef& entry) {
    const SymbolRow* row = rowOf(entry);
    return row ? words(row->resultSymbols) : std::vector<std::string_view>{};
}

}  // namespace mensurator::cli
