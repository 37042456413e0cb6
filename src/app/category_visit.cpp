#include "app/category_visit.hpp"

#include "app/category_layout.hpp"
#include "convert/conversion.hpp"
#include "convert/unit_catalogue.hpp"
#include "runtime/fault.hpp"
#include "special/misc_conversions.hpp"
#include "special/number_bases.hpp"
#include "ui/amount_entry.hpp"
#include "ui/framed_window.hpp"
#include "ui/selection_list.hpp"
#include "ui/status_line.hpp"

namespace mensurator {

namespace {

constexpr int SavePage = 2;
constexpr int ListForeground = 0;
constexpr int ListBackground = 7;
constexpr int ResultTop = 5;
constexpr int ResultLeft = 10;
constexpr int ResultWidth = 58;
constexpr int ResultForeground = 7;
constexpr int ResultBackground = 5;

void writeTitle(TextScreen& screen, const CategoryLayout& layout) {
    faultPolicy([&] { screen.moveCursor(1, layout.titleColumn); });
    faultPolicy([&] { screen.setColours(7, 0); });
    faultPolicy([&] { screen.putLine(UnitCatalogue::title(layout.category)); });
}

// The list sets chosenEntry, and activeCategory after Esc, Left or Right.
void chooseEntry(Console& console, SharedState& state, const CategoryLayout& layout) {
    const int count = UnitCatalogue::entryCount(layout.category);
    faultPolicy([&] { fillEntryNames(state, layout.category); });
    writeTitle(console.screen, layout);
    faultPolicy([&] { drawStatusLine(console.screen); });
    faultPolicy([&] {
        chooseFromList(console, state, layout.listColumn, state.entryNames, count, ListForeground,
                       ListBackground, category::Count);
    });
}

void convertAmount(TextScreen& screen, SharedState& state, const CategoryLayout& layout) {
    switch (layout.converter) {
        case Converter::UnitListing:
            convertAndList(screen, state, layout.category);
            break;
        case Converter::NumberBases:
            convertNumbers(screen, state);
            break;
        case Converter::Misc:
            convertMisc(screen, state);
            break;
    }
}

// Amounts one after another until Esc in the field; a fault in a conversion loses only that
// conversion.
void convertAmounts(Console& console, SharedState& state, const CategoryLayout& layout) {
    faultPolicy([&] { state.amountText.clear(); });
    faultPolicy([&] {
        drawFramedWindow(console.screen, ResultTop, layout.resultHeight, ResultLeft, ResultWidth,
                         ResultForeground, ResultBackground, DoubleBorder);
    });
    while (state.leaveRequested != 1) {
        faultPolicy([&] { state.entryMode = entryModeFor(layout.category, state.chosenEntry); });
        faultPolicy([&] { enterAmount(console, state); });
        if (state.leaveRequested == 1) {
            break;
        }
        faultPolicy([&] { convertAmount(console.screen, state, layout); });
    }
    state.leaveRequested = 0;
}

}  // namespace

void saveScreen(TextScreen& screen) {
    faultPolicy([&] { screen.copyPage(0, SavePage); });
}

void restoreScreen(TextScreen& screen) {
    faultPolicy([&] { screen.copyPage(SavePage, 0); });
}

void runCategoryVisit(Console& console, SharedState& state) {
    const CategoryLayout& layout = layoutOf(state.activeCategory);
    saveScreen(console.screen);
    chooseEntry(console, state, layout);
    restoreScreen(console.screen);
    if (state.chosenEntry == 0) {
        return;
    }
    writeTitle(console.screen, layout);
    convertAmounts(console, state, layout);
    restoreScreen(console.screen);
}

}  // namespace mensurator
