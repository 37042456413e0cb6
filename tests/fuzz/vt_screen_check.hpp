#pragma once

// The model terminal checked against the screen: after replaying the renderer's frames it
// must show every cell of the page, and it must not have met anything it does not know.

#include <cstddef>

#include "codepage/cp437.hpp"
#include "console/text_screen.hpp"
#include "fuzz_check.hpp"
#include "support/vt_model.hpp"

namespace mensurator::fuzzing {

// The renderer's colours: PC colours in ANSI numbering, the bright ones as 90-97.
inline constexpr int SgrForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                          90, 94, 92, 96, 91, 95, 93, 97};
inline constexpr int SgrBackground[8] = {40, 44, 42, 46, 41, 45, 43, 47};

// Under the renderer's default options: UTF-8 and the sixteen ANSI colours. A blank's
// foreground does not show (an erase leaves it to the terminal), so it is not compared.
inline bool shows(const testing::VtCell& got, Cell cell, bool blinkOn) {
    const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
    const char32_t glyph = hidden ? U' ' : cp437CodePoint(cell.ch);
    return got.glyph == glyph && got.background == SgrBackground[(cell.attr >> 4) & 7] &&
           (glyph == U' ' || (got.foreground == SgrForeground[cell.attr & 15] && !got.bold));
}

inline void requireModelShows(const testing::VtModel& model, const TextScreen::Page& page,
                              bool blinkOn) {
    require(model.errors().empty(), "the renderer sends only what a terminal understands");
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const auto index =
                static_cast<std::size_t>((row - 1) * TextScreen::Columns + column - 1);
            require(shows(model.at(row, column), page[index], blinkOn),
                    "the terminal shows every cell of the screen");
        }
    }
}

}  // namespace mensurator::fuzzing
