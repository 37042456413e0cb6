/*
 * Runs one stay in a category: the screen is saved, the title and selection list are drawn, the
 * user's answer is read and the screen is put back. Closing the list or stepping sideways only
 * changes activeCategory, which tells the caller what to open next. A chosen entry goes on to the
 * result window, where amounts are read and converted in a loop until the field gives none. Faults
 * end inside the oneStep calls, so results are passed out through variables declared before each
 * step.
 */
#include "app/category_visit.hpp"

#include <optional>
#include <string>
#include <vector>

#include "app/category_layout.hpp"
#include "console/step_screen.hpp"
#include "convert/unit_catalogue.hpp"
#include "runtime/fault.hpp"
#include "ui/amount_entry.hpp"
#include "ui/framed_window.hpp"
#include "ui/selection_list.hpp"
#include "ui/status_line.hpp"

namespace mensurator {

namespace {

constexpr int SavePage = 2;
constexpr Colour ListForeground = Colour::Black;
constexpr Colour ListBackground = Colour::Grey;
constexpr Colour ResultFrameForeground = Colour::Grey;
constexpr Colour ResultFrameBackground = Colour::Magenta;
constexpr int TitleRow = 1;

void writeTitle(TextScreen& screen, const CategoryLayout& layout) {
    StepScreen out(screen);
    out.moveCursor(TitleRow, layout.titleColumn);
    out.setColours(Colour::Grey, Colour::Black);
    oneStep([&] { screen.putLine(UnitCatalogue::title(layout.category)); });
}

// Left of the first category is the last, and right of the last the first.
int neighbourOf(int category, ListOutcome::Kind step) {
    if (step == ListOutcome::Kind::StepLeft) {
        return category == category::Length ? category::Count : category - 1;
    }
    return category == category::Count ? category::Length : category + 1;
}

ListOutcome chooseEntry(Console& console, const CategoryLayout& layout, EntryNames names) {
    writeTitle(console.screen, layout);
    oneStep([&] { drawStatusLine(console.screen); });
    // Starts as Closed, so a fault that abandons the list before it answers counts as Esc, and the
    // visit ends with activeCategory 0.
    ListOutcome outcome{ListOutcome::Kind::Closed};
    oneStep([&] {
        outcome = chooseFromList(console, layout.listColumn, names, ListForeground, ListBackground);
    });
    return outcome;
}

// Amounts one after another until Esc in the field; a fault in a conversion loses only that
// conversion, and a fault in the entry itself leaves the window as Esc does.
void convertAmounts(Console& console, const CategoryLayout& layout, EntryNames names, int entry) {
    oneStep([&] {
        drawFramedWindow(console.screen, result_window::Top, layout.resultHeight,
                         result_window::Left, result_window::Width, ResultFrameForeground,
                         ResultFrameBackground, BorderStyle::Double);
    });
    const EntryMode mode = entryModeFor(layout.category, entry);
    const AmountRule rule = amountRuleFor(layout.category, entry);
    std::string name;
    oneStep([&] { name = itemAt(names, entry); });
    for (;;) {
        // Declared anew on each pass: an abandoned entry step leaves it empty, so the loop returns
        // instead of converting the previous amount again.
        std::optional<Amount> amount;
        oneStep([&] { amount = enterAmount(console, name, mode, rule); });
        if (!amount) {
            return;
        }
        oneStep([&] { convertAmount(console.screen, layout, names, entry, *amount); });
    }
}

}  // namespace

void saveScreen(TextScreen& screen) {
    StepScreen(screen).copyPage(0, SavePage);
}

void restoreScreen(TextScreen& screen) {
    StepScreen(screen).copyPage(SavePage, 0);
}

void runCategoryVisit(Console& console, AppState& state) {
    const CategoryLayout& layout = layoutOf(state.activeCategory);
    const std::vector<std::string> names = entryNamesOf(layout.category);
    // Must come before chooseEntry, whose title and list overwrite the screen that both later
    // restores bring back.
    saveScreen(console.screen);
    const ListOutcome outcome = chooseEntry(console, layout, names);
    restoreScreen(console.screen);
    switch (outcome.kind) {
        case ListOutcome::Kind::Closed:
            state.activeCategory = 0;
            return;
        case ListOutcome::Kind::StepLeft:
        case ListOutcome::Kind::StepRight:
            state.activeCategory = neighbourOf(state.activeCategory, outcome.kind);
            return;
        case ListOutcome::Kind::Chosen:
            break;
    }
    // The restore above also removed the title, so it is written again to stand over the result
    // window.
    writeTitle(console.screen, layout);
    convertAmounts(console, layout, names, outcome.chosenEntry);
    // activeCategory is left as it was, so the caller's loop opens this category's list again.
    restoreScreen(console.screen);
}

}  // namespace mensurator
