/*
 * Turns text-screen cells into console cells and finds which rows of page 0 must be written again.
 * Each update converts the whole page for the given blink phase, compares it with the picture kept
 * from the update before, and returns the changed rows as runs. The colour table is built apart
 * from that state.
 */
#include "wincon/console_cells.hpp"

#include <algorithm>

#include "codepage/cp437.hpp"
#include "console/pc_palette.hpp"

namespace mensurator {

namespace {

constexpr int Columns = TextScreen::Columns;

}  // namespace

ConsoleCell consoleCellOf(Cell cell, bool blinkOn) {
    const int background = backgroundOfAttribute(cell.attr);
    int foreground = foregroundOfAttribute(cell.attr);
    // Colour 4 on background 1 gives attributes 0x14, and 0x11 in the off phase.
    if (blinksInAttribute(cell.attr) && !blinkOn) {
        foreground = background;
    }
    // Every glyph of code page 437 lies in the BMP.
    return {static_cast<char16_t>(cp437CodePoint(cell.ch)),
            static_cast<std::uint16_t>(foreground | (background << 4))};
}

std::vector<ConsoleFrame::RowRun> ConsoleFrame::update(const TextScreen& screen, bool blinkOn) {
    const TextScreen::Page& page = screen.page(0);
    std::vector<RowRun> runs;
    for (int row = 0; row < TextScreen::Rows; ++row) {
        bool changed = !valid_;
        const auto start = static_cast<std::size_t>(row * Columns);
        for (std::size_t at = start; at < start + Columns; ++at) {
            const ConsoleCell shown = consoleCellOf(page[at], blinkOn);
            // Compared before it is overwritten. The loop runs on after the first difference,
            // since the rest of the row must be stored too.
            changed = changed || shown != cells_[at];
            cells_[at] = shown;
        }
        if (!changed) {
            continue;
        }
        // Changed rows 3, 4 and 7 give the runs {3, 4} and {7, 7}.
        if (!runs.empty() && runs.back().last == row - 1) {
            runs.back().last = row;
        } else {
            runs.push_back({row, row});
        }
    }
    valid_ = true;
    return runs;
}

std::array<std::uint32_t, 16> pcColourTable() {
    std::array<std::uint32_t, 16> table{};
    for (std::size_t colour = 0; colour < table.size(); ++colour) {
        const Rgb rgb = PcRgb[colour];
        table[colour] = static_cast<std::uint32_t>(rgb.red) |
                        (static_cast<std::uint32_t>(rgb.green) << 8) |
                        (static_cast<std::uint32_t>(rgb.blue) << 16);
    }
    return table;
}

}  // namespace mensurator
