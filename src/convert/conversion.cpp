#include "convert/conversion.hpp"

#include <cstddef>
#include <span>
#include <string>

#include "convert/unit_catalogue.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "runtime/numeric.hpp"

namespace mensurator {

namespace {

constexpr int NameColumn = 13;
constexpr int FirstValueRow = 8;
constexpr int ResultForeground = 14;
constexpr int ResultBackground = 5;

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

// Slots 1 to 14 hold the names; any other slot is a fault, as a lookup out of range is.
const std::string& entryName(const SharedState& state, int slot) {
    if (slot < 1 || slot >= static_cast<int>(state.entryNames.size())) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
    return state.entryNames[static_cast<std::size_t>(slot)];
}

// Rewritten before every listing, so the names stand even if something overwrote them.
void writeUnitNames(TextScreen& screen, SharedState& state, int count) {
    for (int slot = 1; slot <= count; ++slot) {
        faultPolicy([&] {
            screen.moveCursor(state.outputRow + 2, NameColumn);
            screen.setColours(ResultForeground, ResultBackground);
            screen.putLine(entryName(state, slot));
        });
        ++state.outputRow;
    }
}

bool namesUnit(int category, int entry) {
    const auto units = UnitCatalogue::units(category);
    return entry >= 1 && entry <= static_cast<int>(units.size());
}

}  // namespace

void convertAndList(TextScreen& screen, SharedState& state, int category) {
    int count = 0;
    if (!faultPolicy([&] { count = UnitCatalogue::entryCount(category); })) {
        return;  // no such category: nothing to name or list
    }
    writeUnitNames(screen, state, count);
    state.outputRow = FirstValueRow;
    if (!namesUnit(category, state.chosenEntry)) {
        return;
    }
    // On overflow the amount stays as typed and is listed as it is.
    faultPolicy([&] {
        state.amountValue =
            toBaseUnit(UnitCatalogue::unit(category, state.chosenEntry), state.amountValue);
    });
    listInAllUnits(screen, state, category, state.amountValue);
}

void listInAllUnits(TextScreen& screen, SharedState& state, int category, double baseValue) {
    std::span<const UnitDef> units;
    if (!faultPolicy([&] { units = UnitCatalogue::units(category); })) {
        return;
    }
    for (const UnitDef& unit : units) {
        double value = 0.0;
        if (faultPolicy([&] { value = inUnit(unit, baseValue); })) {
            printResultRow(screen, state, value);
        } else {
            // A value that cannot be formed leaves its row as it was; the next row keeps its
            // own place.
            ++state.outputRow;
        }
    }
}

void printResultRow(TextScreen& screen, SharedState& state, double value) {
    faultPolicy([&] {
        screen.moveCursor(state.outputRow, state.entryColumn);
        screen.putFormatted(formatPicture(value, picture::Amount));
    });
    ++state.outputRow;
}

}  // namespace mensurator
