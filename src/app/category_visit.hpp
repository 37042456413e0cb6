#pragma once

#include "console/console.hpp"
#include "console/shared_state.hpp"

namespace mensurator {

// One visit of the category activeCategory: its list, and after a choice the result window
// in which amounts are converted until Esc. Ends with activeCategory 0 after Esc in the list,
// the neighbouring category after Left or Right, or unchanged after Esc in the amount field,
// so the caller opens that list next.
void runCategoryVisit(Console& console, SharedState& state);

}  // namespace mensurator
