#include "convert/conversion.hpp"

#include <cstddef>
#include <span>
#include <string>

#include "console/step_screen.hpp"
#include "convert/unit_catalogue.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "runtime/numeric.hpp"

namespace mensurator {

namespace {

// Multiply, then divide, in extended precision, rounded to double once at the end. A result
// beyond the double range is a fault.
double scaled(double value, double multiplier, double divisor) {
    return toDouble(divide(static_cast<long double>(value) * multiplier, divisor));
}

double toBaseUnit(const UnitDef& unit, double amount) {
    return scaled(amount, unit.toBase, unit.toBaseDivisor);
}

double inUnit(const UnitDef& unit, double baseValue) {
    return scaled(baseValue, unit.listMultiplier, unit.listDivisor);
}

bool namesUnit(int category, int entry) {
    const auto units = UnitCatalogue::units(category);
    return entry >= 1 && entry <= static_cast<int>(units.size());
}

}  // namespace

Listing convertAndList(TextScreen& screen, const ResultArea& area, EntryNames names, int category,
                       int entry, double amount) {
    int count = 0;
    if (!oneStep([&] { count = UnitCatalogue::entryCount(category); })) {
        return {amount, area.outputRow};  // no such category: nothing to name or list
    }
    // Rewritten before every listing, so the names stand even if something overwrote them.
    writeLabels(screen, area, names, count);
    if (!namesUnit(category, entry)) {
        return {amount, FirstValueRow};
    }
    double baseValue = amount;
    // On overflow the amount stays as typed and is listed as it is.
    oneStep([&] { baseValue = toBaseUnit(UnitCatalogue::unit(category, entry), amount); });
    return {baseValue,
            listInAllUnits(screen, FirstValueRow, area.entryColumn, category, baseValue)};
}

int listInAllUnits(TextScreen& screen, int firstRow, int column, int category, double baseValue) {
    std::span<const UnitDef> units;
    if (!oneStep([&] { units = UnitCatalogue::units(category); })) {
        return firstRow;
    }
    StepScreen out(screen);
    int row = firstRow;
    for (const UnitDef& unit : units) {
        double value = 0.0;
        // A value that cannot be formed leaves its row as it was; the next row keeps its own
        // place.
        if (oneStep([&] { value = inUnit(unit, baseValue); })) {
            out.putNumberAt(row, column, value, picture::Amount);
        }
        ++row;
    }
    return row;
}

}  // namespace mensurator
