#include "cli/result_listing.hpp"

#include <algorithm>
#include <cstddef>

#include "app/category_layout.hpp"
#include "cli/messages.hpp"
#include "cli/target_lookup.hpp"
#include "console/result_area.hpp"
#include "console/text_screen.hpp"
#include "convert/unit_catalogue.hpp"
#include "runtime/fault.hpp"

namespace mensurator::cli {

namespace {

std::string lineText(const TextScreen::Page& page, int row) {
    const auto first = page.begin() + (row - 1) * TextScreen::Columns + (LabelColumn - 1);
    const auto last = page.begin() + row * TextScreen::Columns;
    std::string text(static_cast<std::size_t>(last - first), ' ');
    std::transform(first, last, text.begin(),
                   [](const Cell& cell) { return static_cast<char>(cell.ch); });
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::vector<std::string> windowLines(const TextScreen& screen, const CategoryLayout& layout) {
    // The rows inside the window's borders, below the amount field's row.
    const int lastRow = result_window::lastInsideRow(layout.resultHeight);
    std::vector<std::string> lines;
    for (int row = AmountFieldArea.outputRow + 1; row <= lastRow; ++row) {
        lines.push_back(lineText(screen.page(0), row));
    }
    const auto written = [](const std::string& line) { return !line.empty(); };
    lines.erase(lines.begin(), std::find_if(lines.begin(), lines.end(), written));
    lines.erase(std::find_if(lines.rbegin(), lines.rend(), written).base(), lines.end());
    return lines;
}

// The text right of the label on the line that the label starts; empty where no line does.
std::string textOfRow(const std::vector<std::string>& lines, std::string_view label) {
    const auto labelled = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.starts_with(label) &&
               (line.size() == label.size() || line[label.size()] == ' ');
    });
    return labelled == lines.end() ? std::string{}
                                   : trimmed(std::string_view(*labelled).substr(label.size()));
}

}  // namespace

ResultLayout::ResultLayout(const EntryRef& entry)
    : entry_(entry), layout_(layoutOf(entry.category)), names_(entryNamesOf(entry.category)) {
    for (const WindowRow& row : windowRowsOf(entry)) {
        rowLabels_.push_back(row.label);
    }
}

ResultWindow ResultLayout::windowFor(const std::string& amountText, double amountValue) {
    // A cleared screen holds what a new one does, in the cells the listing reads.
    screen_.clearScreen();
    TextScreen& screen = screen_;
    // As in the visit, a fault loses the rest of the conversion and nothing else.
    oneStep([&] {
        convertAmount(screen, layout_, names_, entry_.entry, Amount{amountText, amountValue});
    });
    ResultWindow window{windowLines(screen, layout_), {}};
    for (const EntryRef& label : rowLabels_) {
        window.rows.push_back({label, textOfRow(window.lines, UnitCatalogue::entryName(
                                                                  label.category, label.entry))});
    }
    return window;
}

ResultWindow resultWindow(const EntryRef& entry, const std::string& amountText,
                          double amountValue) {
    return ResultLayout(entry).windowFor(amountText, amountValue);
}

}  // namespace mensurator::cli
