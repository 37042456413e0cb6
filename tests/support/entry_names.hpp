/*
 * Builds a new list of names on each call, one function per category, through a shared helper. A
 * name's position is its entry number, so inserting or moving one renumbers those after it. Signs
 * outside ASCII are written as hex escapes of their code page 437 bytes.
 */
#pragma once

// The list entries of the nine categories, written out for the widget and converter tests:
// the texts a category visit hands them as its entryNames, entry 1 first.

#include <initializer_list>
#include <string>
#include <vector>

namespace mensurator::testing {

using EntryNames = std::vector<std::string>;

// Copies each literal into a std::string of its own, so the result does not depend on the lifetime
// of the initializer list.
inline EntryNames entryNamesOf(std::initializer_list<const char*> names) {
    return EntryNames(names.begin(), names.end());
}

inline EntryNames lengthNames() {
    return entryNamesOf({"Millimetre", "Centimetre", "Decimetre", "Metre", "Kilometre", "Inch",
                         "Feet", "Yard", "Fathom", "Chain", "Furlong", "Mile"});
}

// The byte 0xFD is the superscript two of code page 437; Acre and Hectare are units of area
// already and go without it.
inline EntryNames areaNames() {
    return entryNamesOf({"Millimetre\xFD", "Centimetre\xFD", "Decimetre\xFD", "Metre\xFD",
                         "Kilometre\xFD", "Inch\xFD", "Feet\xFD", "Yard\xFD", "Acre", "Hectare",
                         "Mile\xFD"});
}

inline EntryNames volumeNames() {
    return entryNamesOf({"Millilitre", "Litre", "Kilolitre", "Megalitre", "US Fluid Ounce",
                         "UK Fluid Ounce", "US Pint", "UK Pint", "US Quart", "UK Quart",
                         "US Gallon", "UK Gallon", "Peck", "Bushel"});
}

inline EntryNames cubicNames() {
    return entryNamesOf({"Cubic Millimetre", "Cubic Centimetre", "Cubic Decimetre", "Cubic Metre",
                         "Cubic Inch", "Cubic Foot", "Cubic Yard"});
}

inline EntryNames weightNames() {
    return entryNamesOf({"Gram", "Kilogram", "Metric Tonne", "Ounce", "Pound", "Stone", "cwt",
                         "Short Ton", "Long Ton"});
}

inline EntryNames timeNames() {
    return entryNamesOf({"Second", "Minute", "Hour", "Day", "Week", "Year"});
}

inline EntryNames speedNames() {
    return entryNamesOf({"Metre/second", "Metre/hour", "KPH", "Feet/second", "MPH", "Knot"});
}

inline EntryNames numbersNames() {
    return entryNamesOf({"Decimal", "Octal", "Binary", "Hexadecimal"});
}

// 0x1A is the right arrow of code page 437. The blank after it also ends the escape: directly
// before "Celsius", the C and e would be read as further hex digits. The Roman numeral conversions
// are entries 7 and 8.
inline EntryNames miscNames() {
    return entryNamesOf({"US Mpg \x1A Km/litre", "UK Mpg \x1A Km/litre", "Km/litre \x1A Mpg US",
                         "Km/litre \x1A Mpg UK", "Celsius \x1A Fahrenheit",
                         "Fahrenheit \x1A Celsius", "English Numbers \x1A Roman",
                         "Roman Numbers \x1A English"});
}

}  // namespace mensurator::testing
