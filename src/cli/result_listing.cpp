#include "cli/result_listing.hpp"

#include <algorithm>
#include <cstddef>

#include "app/category_layout.hpp"
#include "console/result_area.hpp"
#include "console/text_screen.hpp"
#include "convert/unit_catalogue.hpp"
#include "runtime/fault.hpp"

namespace mensurator::cli {

namespace {

std::string rowText(const TextScreen& screen, int row) {
    std::string text;
    for (int column = LabelColumn; column <= TextScreen::Columns; ++column) {
        text += static_cast<char>(screen.cell(row, column).ch);
    }
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

}  // namespace

std::vector<std::string> resultRows(const EntryRef& entry, const std::string& amountText,
                                    double amountValue) {
    const CategoryLayout& layout = layoutOf(entry.category);
    const std::vector<std::string> names = entryNamesOf(entry.category);
    TextScreen screen;
    // As in the visit, a fault loses the rest of the conversion and nothing else.
    oneStep([&] {
        convertAmount(screen, layout, names, entry.entry, Amount{amountText, amountValue});
    });
    // The rows inside the window's borders, below the amount field's row.
    const int lastRow = result_window::lastInsideRow(layout.resultHeight);
    std::vector<std::string> rows;
    for (int row = AmountFieldArea.outputRow + 1; row <= lastRow; ++row) {
        rows.push_back(rowText(screen, row));
    }
    const auto written = [](const std::string& row) { return !row.empty(); };
    rows.erase(rows.begin(), std::find_if(rows.begin(), rows.end(), written));
    rows.erase(std::find_if(rows.rbegin(), rows.rend(), written).base(), rows.end());
    return rows;
}

}  // namespace mensurator::cli
