#pragma once

#include "console/colours.hpp"
#include "console/console.hpp"
#include "console/result_area.hpp"

namespace mensurator {

// How the user left a selection list.
struct ListOutcome {
    enum class Kind {
        Chosen,     // Enter: `chosenEntry` is the entry under the bar, from 1
        Closed,     // Esc
        StepLeft,   // Left: the caller opens the neighbouring category's list
        StepRight,  // Right
    };
    Kind kind;
    int chosenEntry = 0;
    friend bool operator==(const ListOutcome&, const ListOutcome&) = default;
};

// The pull-down list of a category's entries: a single-bordered, shadowed box from row 2 with
// its left margin at `column`, the `entryNames` (1 to 14 of them), and a bar that the cursor keys
// move. The caller keeps the box and its shadow on the screen (column + widest name + 7 <= 80)
// and restores what lay under it; the list saves nothing. A fault abandons the whole list;
// the caller counts it as closed.
ListOutcome chooseFromList(Console& console, int column, EntryNames entryNames, Colour fg,
                           Colour bg);

}  // namespace mensurator
