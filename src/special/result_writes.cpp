/*
 * Writes text and numbers for the converters at given places. Cursor move and write share one
 * faultPolicy step, so a fault in the move skips the write.
 */
#include "special/result_writes.hpp"

#include <cstddef>

#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"

namespace mensurator {

void putLineAt(TextScreen& screen, int row, int column, std::string_view text) {
    faultPolicy([&] {
        screen.moveCursor(row, column);
        screen.putLine(text);
    });
}

void putNumberAt(TextScreen& screen, int row, int column, double value, std::string_view picture) {
    faultPolicy([&] {
        screen.moveCursor(row, column);
        screen.putFormatted(formatPicture(value, picture));
    });
}

const std::string& entryNameAt(const SharedState& state, int slot) {
    if (slot < 0 || slot >= static_cast<int>(state.entryNames.size())) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
    return state.entryNames[static_cast<std::size_t>(slot)];
}

void writeLabels(TextScreen& screen, SharedState& state, int count) {
    // With `outputRow` at 6 and a count of 4, the labels go to rows 8 to 11 and `outputRow` ends
    // at 10.
    for (int slot = 1; slot <= count; ++slot) {
        faultPolicy([&] {
            screen.moveCursor(state.outputRow + 2, LabelColumn);
            screen.setColours(ResultForeground, ResultBackground);
            screen.putLine(entryNameAt(state, slot));
        });
        // This stands outside the step, so a label that faults still uses up its row.
        ++state.outputRow;
    }
}

}  // namespace mensurator
