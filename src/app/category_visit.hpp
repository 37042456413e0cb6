#pragma once

#include "app/app_state.hpp"
#include "console/console.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// One visit of the category activeCategory: its list, and after a choice the result window
// in which amounts are converted until Esc. Ends with activeCategory 0 after Esc in the list,
// the neighbouring category after Left or Right, or unchanged after Esc in the amount field,
// so the caller opens that list next. The screen is as it was before the visit. The title,
// the list, the window, each amount and each conversion are steps of their own: a fault in a
// conversion loses only that conversion.
void runCategoryVisit(Console& console, AppState& state);

// Display page 2 holds the screen as it was when the current visit began.
void saveScreen(TextScreen& screen);
void restoreScreen(TextScreen& screen);

}  // namespace mensurator
