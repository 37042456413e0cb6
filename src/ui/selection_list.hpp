#pragma once

#include <array>
#include <string>

#include "console/console.hpp"
#include "console/shared_state.hpp"

namespace mensurator {

// The pull-down list of a category's entries: a single-bordered, shadowed box from row 2 with
// its left margin at `column`, entries 1 to `count` of `names` (count 1 to 14), and a bar that
// the cursor keys move. It sets state.chosenEntry:
//  - 1 to count after Enter, activeCategory unchanged;
//  - 0 with activeCategory 0 after Esc;
//  - 0 with activeCategory the neighbouring category after Left or Right (1 and
//    categoryCount are neighbours).
// The caller keeps the box and its shadow on the screen (column + widest name + 7 <= 80) and
// restores what lay under it; the list saves nothing.
void chooseFromList(Console& console, SharedState& state, int column,
                    const std::array<std::string, 15>& names, int count, int fg, int bg,
                    int categoryCount);

}  // namespace mensurator
