/*
 * Writes the text report that goes to the page with a painted frame. The view supplies the menu
 * titles, the field, the phrase and the page title, while the row lines also need the page's
 * cells. Both overloads give the same report; the shorter one reads the view first.
 */
#include "web/page_report.hpp"

#include <string_view>

#include "web/screen_speech.hpp"
#include "web/screen_view.hpp"
#include "web/shown_entry.hpp"

namespace mensurator {

namespace {

constexpr std::string_view ProgramName = "MENSURATOR";

std::string_view modeName(EntryMode mode) {
    switch (mode) {
        case EntryMode::Hexadecimal:
            return "hexadecimal";
        case EntryMode::RomanLetters:
            return "roman";
        case EntryMode::Decimal:
            // Decimal shares the final return, so a value outside the enumerators also gets a
            // name.
            break;
    }
    return "decimal";
}

void addLine(std::string& report, std::string_view name, std::string_view value) {
    report += name;
    report += '\t';
    report += value;
    report += '\n';
}

}  // namespace

std::string frameReport(const TextScreen::Page& page) {
    return frameReport(page, viewOf(page));
}

std::string frameReport(const TextScreen::Page& page, const ScreenView& view) {
    std::string report;
    std::string titles;
    for (const MenuTitle& title : view.titles) {
        // The tab goes before every title but the first; with no titles the line is still written,
        // with an empty value.
        titles += (titles.empty() ? "" : "\t") + title.text;
    }
    addLine(report, "titles", titles);
    if (view.result && view.result->field) {
        const CellSpan& field = *view.result->field;
        addLine(report, "field",
                std::to_string(field.row) + '\t' + std::to_string(field.first) + '\t' +
                    std::to_string(field.last) + '\t' +
                    std::string(modeName(shownEntryMode(view))));
    }
    addLine(report, "phrase", screenPhrase(view));
    addLine(report, "title", pageTitle(view, ProgramName));
    // Row lines carry no number, so their order alone tells which screen row each one is.
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        addLine(report, "row", mirrorRow(page, view, row));
    }
    return report;
}

}  // namespace mensurator
