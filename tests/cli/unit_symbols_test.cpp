/*
 * Holds the program's unit symbols against a second table written by hand, then checks what the
 * symbols do to the lookup of names. The hand-written rows give an entry by its name, which is
 * resolved through the catalogue to a category and a position before anything is compared. Symbols
 * that choose an entry are kept apart from those that name the result of a Misc entry, since the
 * same text can mean the source in one and the target in the other. The remaining tests guard
 * against ambiguity: within a category, within a result window, and towards names that could be
 * typed before there were symbols.
 */
#include "cli/unit_symbols.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cli/entry_lookup.hpp"
#include "cli/name_match.hpp"
#include "cli/target_lookup.hpp"
#include "convert/unit_catalogue.hpp"
#include "support/case_names.hpp"

namespace mensurator::cli {
namespace {

// Every symbol and the entry it names, written down apart from the program's table.
struct Named {
    // UTF-8, as a user would type it, unlike the name below.
    std::string symbol;
    // Needed beside the symbol because one symbol may belong to two categories: "m" is both Metre
    // and Minute.
    int category;
    // Must equal the catalogue's name byte for byte, with \xFD for the superscript two and \x1A
    // for the arrow.
    std::string name;  // code page 437
};

// One row for each symbol, so Feet has two, "ft" and "foot". Categories must stay in the
// catalogue's order, because the entries of a shared symbol are collected in row order and
// compared with the lookup's matches in sequence. The degree sign is a separate literal so that
// the C or F after it is not read as part of the hexadecimal escape.
const std::vector<Named> EntrySymbols{
    {"mm", category::Length, "Millimetre"},
    {"cm", category::Length, "Centimetre"},
    {"dm", category::Length, "Decimetre"},
    {"m", category::Length, "Metre"},
    {"km", category::Length, "Kilometre"},
    {"in", category::Length, "Inch"},
    {"ft", category::Length, "Feet"},
    {"foot", category::Length, "Feet"},
    {"yd", category::Length, "Yard"},
    {"ftm", category::Length, "Fathom"},
    {"ch", category::Length, "Chain"},
    {"fur", category::Length, "Furlong"},
    {"mi", category::Length, "Mile"},
    {"mm2", category::Area, "Millimetre\xFD"},
    {"cm2", category::Area, "Centimetre\xFD"},
    {"dm2", category::Area, "Decimetre\xFD"},
    {"m2", category::Area, "Metre\xFD"},
    {"km2", category::Area, "Kilometre\xFD"},
    {"in2", category::Area, "Inch\xFD"},
    {"sqin", category::Area, "Inch\xFD"},
    {"ft2", category::Area, "Feet\xFD"},
    {"sqft", category::Area, "Feet\xFD"},
    {"yd2", category::Area, "Yard\xFD"},
    {"sqyd", category::Area, "Yard\xFD"},
    {"ac", category::Area, "Acre"},
    {"ha", category::Area, "Hectare"},
    {"mi2", category::Area, "Mile\xFD"},
    {"sqmi", category::Area, "Mile\xFD"},
    {"ml", category::Volume, "Millilitre"},
    {"l", category::Volume, "Litre"},
    {"kl", category::Volume, "Kilolitre"},
    {"floz", category::Volume, "US Fluid Ounce"},
    {"usfloz", category::Volume, "US Fluid Ounce"},
    {"ukfloz", category::Volume, "UK Fluid Ounce"},
    {"pt", category::Volume, "US Pint"},
    {"uspt", category::Volume, "US Pint"},
    {"ukpt", category::Volume, "UK Pint"},
    {"qt", category::Volume, "US Quart"},
    {"usqt", category::Volume, "US Quart"},
    {"ukqt", category::Volume, "UK Quart"},
    {"gal", category::Volume, "US Gallon"},
    {"usgal", category::Volume, "US Gallon"},
    {"ukgal", category::Volume, "UK Gallon"},
    {"pk", category::Volume, "Peck"},
    {"bu", category::Volume, "Bushel"},
    {"mm3", category::Cubic, "Cubic Millimetre"},
    {"cm3", category::Cubic, "Cubic Centimetre"},
    {"cc", category::Cubic, "Cubic Centimetre"},
    {"dm3", category::Cubic, "Cubic Decimetre"},
    {"m3", category::Cubic, "Cubic Metre"},
    {"in3", category::Cubic, "Cubic Inch"},
    {"cuin", category::Cubic, "Cubic Inch"},
    {"ft3", category::Cubic, "Cubic Foot"},
    {"cuft", category::Cubic, "Cubic Foot"},
    {"yd3", category::Cubic, "Cubic Yard"},
    {"cuyd", category::Cubic, "Cubic Yard"},
    {"g", category::Weight, "Gram"},
    {"kg", category::Weight, "Kilogram"},
    {"t", category::Weight, "Metric Tonne"},
    {"tonne", category::Weight, "Metric Tonne"},
    {"oz", category::Weight, "Ounce"},
    {"lb", category::Weight, "Pound"},
    {"lbs", category::Weight, "Pound"},
    {"st", category::Weight, "Stone"},
    {"ton", category::Weight, "Short Ton"},
    {"tn", category::Weight, "Short Ton"},
    {"s", category::Time, "Second"},
    {"sec", category::Time, "Second"},
    {"min", category::Time, "Minute"},
    {"m", category::Time, "Minute"},
    {"h", category::Time, "Hour"},
    {"hr", category::Time, "Hour"},
    {"d", category::Time, "Day"},
    {"wk", category::Time, "Week"},
    {"yr", category::Time, "Year"},
    {"y", category::Time, "Year"},
    {"m/s", category::Speed, "Metre/second"},
    {"mps", category::Speed, "Metre/second"},
    {"m/h", category::Speed, "Metre/hour"},
    {"km/h", category::Speed, "KPH"},
    {"kmh", category::Speed, "KPH"},
    {"ft/s", category::Speed, "Feet/second"},
    {"fps", category::Speed, "Feet/second"},
    {"mi/h", category::Speed, "MPH"},
    {"kn", category::Speed, "Knot"},
    {"kt", category::Speed, "Knot"},
    {"dec", category::Numbers, "Decimal"},
    {"oct", category::Numbers, "Octal"},
    {"bin", category::Numbers, "Binary"},
    {"hex", category::Numbers, "Hexadecimal"},
    {"mpg", category::Misc, "US Mpg \x1A Km/litre"},
    {"usmpg", category::Misc, "US Mpg \x1A Km/litre"},
    {"ukmpg", category::Misc, "UK Mpg \x1A Km/litre"},
    {"\xC2\xB0"
     "C",
     category::Misc, "Celsius \x1A Fahrenheit"},
    {"C", category::Misc, "Celsius \x1A Fahrenheit"},
    {"degC", category::Misc, "Celsius \x1A Fahrenheit"},
    {"\xC2\xB0"
     "F",
     category::Misc, "Fahrenheit \x1A Celsius"},
    {"F", category::Misc, "Fahrenheit \x1A Celsius"},
    {"degF", category::Misc, "Fahrenheit \x1A Celsius"},
};

// The symbols of each Misc entry's one row: the unit of its result.
const std::vector<Named> ResultSymbols{
    {"km/l", category::Misc, "US Mpg \x1A Km/litre"},
    {"kmpl", category::Misc, "US Mpg \x1A Km/litre"},
    {"km/l", category::Misc, "UK Mpg \x1A Km/litre"},
    {"kmpl", category::Misc, "UK Mpg \x1A Km/litre"},
    {"mpg", category::Misc, "Km/litre \x1A Mpg US"},
    {"usmpg", category::Misc, "Km/litre \x1A Mpg US"},
    {"mpg", category::Misc, "Km/litre \x1A Mpg UK"},
    {"ukmpg", category::Misc, "Km/litre \x1A Mpg UK"},
    {"\xC2\xB0"
     "F",
     category::Misc, "Celsius \x1A Fahrenheit"},
    {"F", category::Misc, "Celsius \x1A Fahrenheit"},
    {"degF", category::Misc, "Celsius \x1A Fahrenheit"},
    {"\xC2\xB0"
     "C",
     category::Misc, "Fahrenheit \x1A Celsius"},
    {"C", category::Misc, "Fahrenheit \x1A Celsius"},
    {"degC", category::Misc, "Fahrenheit \x1A Celsius"},
    {"roman", category::Misc, "English Numbers \x1A Roman"},
    {"dec", category::Misc, "Roman Numbers \x1A English"},
    {"decimal", category::Misc, "Roman Numbers \x1A English"},
};

// Finds the position of a name in its category by comparing the names one by one, case included.
// Positions count from 1.
EntryRef entryNamed(int category, std::string_view name) {
    for (int entry = 1; entry <= UnitCatalogue::entryCount(category); ++entry) {
        if (UnitCatalogue::entryName(category, entry) == name) {
            return {category, entry};
        }
    }
    // ADD_FAILURE is used because an ASSERT cannot return from a function that has a result. The
    // test goes on with position 0, which no entry has, so a misspelt name in the tables is
    // reported here and matches nothing later.
    ADD_FAILURE() << "no entry " << name;
    return {category, 0};
}

// The entries a typed symbol should find. "m" gives Metre and then Minute, in the order of the
// rows above.
std::vector<EntryRef> entriesOfSymbol(std::string_view symbol) {
    std::vector<EntryRef> entries;
    for (const Named& named : EntrySymbols) {
        // Case counts here, while the lookup ignores it; two rows that differ only in case would
        // therefore give fewer entries than the lookup does.
        if (named.symbol == symbol) {
            entries.push_back(entryNamed(named.category, named.name));
        }
    }
    return entries;
}

TEST(EntrySymbols, TheTableIsTheOneWrittenDown) {
    // Multisets leave the order of the two tables out of the comparison but keep repeats, so a
    // symbol listed twice for one entry shows up as a difference. Equality works both ways: a
    // symbol missing from either table fails.
    std::multiset<std::pair<std::string, std::pair<int, int>>> program;
    std::multiset<std::pair<std::string, std::pair<int, int>>> expected;
    for (const EntryRef& entry : allEntries()) {
        for (const std::string_view symbol : entrySymbols(entry)) {
            program.insert({std::string(symbol), {entry.category, entry.entry}});
        }
    }
    for (const Named& named : EntrySymbols) {
        const EntryRef entry = entryNamed(named.category, named.name);
        expected.insert({named.symbol, {entry.category, entry.entry}});
    }
    EXPECT_EQ(program, expected);
}

TEST(EntrySymbols, EachNamesItsEntryInAnyCaseAndWithStrayBlanks) {
    for (const Named& named : EntrySymbols) {
        std::string upper = named.symbol;
        for (char& c : upper) {
            // Only ASCII letters are raised; the two bytes of the degree sign stay as they are.
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        for (const std::string& typed : {named.symbol, upper, "  " + named.symbol + " "}) {
            // The expected entries are looked up by the symbol as written down, since the raised
            // or padded text is not in the table.
            EXPECT_EQ(lookUpEntry(typed).matches, entriesOfSymbol(named.symbol)) << typed;
        }
    }
}

TEST(EntrySymbols, NoSymbolNamesTwoEntriesOfACategoryOrIsAName) {
    for (int category = 1; category <= category::Count; ++category) {
        // Started afresh for each category, which is what allows "m" in both Length and Time.
        std::map<std::string, int> entryOf;
        for (int entry = 1; entry <= UnitCatalogue::entryCount(category); ++entry) {
            for (const std::string_view symbol : entrySymbols({category, entry})) {
                // The key is the comparable form, so two symbols that differ only in case or
                // blanks collide. emplace keeps the first entry, and the message can then name
                // both.
                const auto [at, fresh] = entryOf.emplace(comparableTyped(symbol), entry);
                EXPECT_TRUE(fresh) << symbol << " names entries " << at->second << " and " << entry;
            }
        }
        // Names of all categories are tried, not just this one's, because an entry is looked up
        // without saying its category. comparableName brings code page 437 names to the same form
        // that comparableTyped gives typed text.
        for (const EntryRef& other : allEntries()) {
            EXPECT_FALSE(entryOf.contains(
                comparableName(UnitCatalogue::entryName(other.category, other.entry))))
                << UnitCatalogue::entryName(other.category, other.entry);
        }
    }
}

// A symbol may not take a text from the entry that an entry's exact name or the start of its
// name gave it before symbols existed, so what `mensurator AMOUNT ENTRY` printed for such a
// name stays. A part of a name gives way: these symbols named another entry through it.
const std::map<std::string, std::string> TakenFromAPartOfAName{
    {"foot", "Cubic Foot"},
    {"ha", "Chain"},      // c-ha-in
    {"kg", "UK Gallon"},  // u-k-g-allon
};

TEST(EntrySymbols, NoSymbolChangesWhatANameOrItsStartFound) {
    // The candidates as they would be without symbols: matching against them shows what a text
    // found by names alone.
    std::vector<Nameable> namesOnly;
    for (const EntryRef& entry : allEntries()) {
        namesOnly.push_back(nameableOf(UnitCatalogue::entryName(entry.category, entry.entry), {}));
    }
    // Must come from the same call as the loop above, because an index into namesOnly is used as
    // an index into this list.
    const std::vector<EntryRef> entries = allEntries();
    std::map<std::string, std::string> taken;
    for (const Named& named : EntrySymbols) {
        const NameMatch before = matchTypedName(named.symbol, namesOnly);
        // Nothing is taken when the names alone gave no single entry, or gave the one the symbol
        // names now. "in" starts both Inch and its square, so it was ambiguous before and is
        // skipped. unique() has to be asked first, since front() needs a match.
        if (!before.unique() ||
            entries[before.indexes.front()] == entryNamed(named.category, named.name)) {
            continue;
        }
        // Only a match inside a name may give way. "foot" does not occur in "Feet" but does in
        // "Cubic Foot", so it used to find that entry by its part and now names Feet.
        EXPECT_EQ(before.rule, MatchRule::Part) << named.symbol;
        const EntryRef was = entries[before.indexes.front()];
        taken[comparableTyped(named.symbol)] = UnitCatalogue::entryName(was.category, was.entry);
    }
    // The lists must be equal, so a newly taken text has to be added to the written-down map on
    // purpose, and one that is no longer taken has to leave it.
    EXPECT_EQ(taken, TakenFromAPartOfAName);
}

TEST(TargetSymbols, EachNamesOneRowOfEveryWindowItIsIn) {
    for (const EntryRef& entry : allEntries()) {
        const std::vector<WindowRow> rows = windowRowsOf(entry);
        // Kept for a single window: the same symbol may name rows in the windows of several
        // entries, but not two rows of one window.
        std::map<std::string, std::size_t> rowOf;
        for (std::size_t index = 0; index < rows.size(); ++index) {
            for (const std::string_view symbol : rows[index].symbols) {
                // emplace reports false when an earlier row of this window already has the symbol
                // in its comparable form.
                EXPECT_TRUE(rowOf.emplace(comparableTyped(symbol), index).second) << symbol;
                const NameMatch found = lookUpTarget(entry, symbol);
                EXPECT_EQ(found.indexes, std::vector<std::size_t>{index}) << symbol;
                // The row must be found through its symbol; reaching the right row through a part
                // of its name would hide a symbol that the lookup does not know.
                EXPECT_EQ(found.rule, MatchRule::Symbol) << symbol;
            }
        }
    }
}

// For "Celsius \x1A Fahrenheit" the result symbols are those of Fahrenheit, while the entry itself
// is chosen by those of Celsius.
TEST(TargetSymbols, MiscResultsAreTheOnesWrittenDown) {
    for (const Named& named : ResultSymbols) {
        const EntryRef entry = entryNamed(named.category, named.name);
        const std::vector<std::string_view> symbols = resultSymbols(entry);
        // This finds a missing symbol but not one too many; the total counted below covers that.
        EXPECT_NE(std::find(symbols.begin(), symbols.end(), named.symbol), symbols.end())
            << named.symbol;
    }
    std::size_t count = 0;
    for (const EntryRef& entry : allEntries()) {
        // Symbols are counted once for each entry that has them, as the rows above are written:
        // "km/l" counts twice, for the US and the UK entry.
        count += resultSymbols(entry).size();
        if (entry.category != category::Misc) {
            // Entries outside Misc must have no result symbols, so the whole total comes from
            // Misc.
            EXPECT_TRUE(resultSymbols(entry).empty());
        }
    }
    EXPECT_EQ(count, ResultSymbols.size());
}

}  // namespace
}  // namespace mensurator::cli
