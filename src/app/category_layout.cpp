/*
 * Settles, from a category and the entry chosen in it, how an amount is typed, which check it must
 * pass and which converter shows the result. The entry mode also feeds the choice of check, so
 * Roman typing and the Roman letter check go together. Checks and converters work on the same
 * Amount, so what a check rewrites is what a conversion given that Amount reads.
 */
#include "app/category_layout.hpp"

#include "convert/conversion.hpp"
#include "runtime/fault.hpp"
#include "runtime/text_ops.hpp"
#include "special/misc_conversions.hpp"
#include "special/number_bases.hpp"
#include "special/roman_numerals.hpp"

namespace mensurator {

namespace {

// Changes the amount in place before testing it, so the capitals stay even when the test fails.
bool romanLettersOnly(Amount& amount) {
    amount.amountText = upperCase(amount.amountText);
    return isRomanNumeralText(amount.amountText);
}

// The bound is inclusive: the largest Roman number itself passes.
bool withinRomanRange(const Amount& amount) {
    return amount.amountValue <= LargestRomanNumber;
}

}  // namespace

const CategoryLayout& layoutOf(int category) {
    return itemAt(categoryLayout, category);
}

EntryMode entryModeFor(int category, int chosenEntry) {
    if (category == category::Numbers && chosenEntry == numbers_entry::Hexadecimal) {
        return EntryMode::Hexadecimal;
    }
    if (category == category::Misc && chosenEntry == misc_entry::RomanToDecimal) {
        return EntryMode::RomanLetters;
    }
    return EntryMode::Decimal;
}

AmountRule amountRuleFor(int category, int chosenEntry) {
    if (category == category::Numbers) {
        // The entry is captured by value because the rule is called after this function has
        // returned.
        return [chosenEntry](Amount& amount) { return fitsBase(chosenEntry, amount.amountText); };
    }
    if (category == category::Misc &&
        entryModeFor(category, chosenEntry) == EntryMode::RomanLetters) {
        return romanLettersOnly;
    }
    if (category == category::Misc && chosenEntry == misc_entry::DecimalToRoman) {
        return withinRomanRange;
    }
    // An empty rule means that the choice has no check of its own.
    return nullptr;
}

void convertAmount(TextScreen& screen, const CategoryLayout& layout, EntryNames names, int entry,
                   const Amount& amount) {
    const ResultArea& area = AmountFieldArea;
    // Unit listings need only the value; the other two converters also take the text as typed.
    switch (layout.converter) {
        case Converter::UnitListing:
            convertAndList(screen, area, names, layout.category, entry, amount.amountValue);
            break;
        case Converter::NumberBases:
            convertNumbers(screen, area, names, entry, amount.amountText, amount.amountValue);
            break;
        case Converter::Misc:
            convertMisc(screen, area, names, entry, amount.amountText, amount.amountValue);
            break;
    }
}

}  // namespace mensurator
