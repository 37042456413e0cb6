/*
 * Lists entry names down the screen; a refused move ends its step before any text is written.
 */
#include "console/result_area.hpp"

#include "runtime/fault.hpp"

namespace mensurator {

void writeLabels(TextScreen& screen, const ResultArea& area, EntryNames names, int count) {
    for (int entry = 1; entry <= count; ++entry) {
        oneStep([&] {
            // With outputRow 6, entry 1 goes to row 8.
            screen.moveCursor(area.outputRow + 1 + entry, LabelColumn);
            screen.setColours(ResultForeground, ResultBackground);
            screen.putLine(itemAt(names, entry));
        });
    }
}

}  // namespace mensurator
