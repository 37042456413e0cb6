#pragma once

#include "console/console.hpp"
#include "console/shared_state.hpp"

namespace mensurator {

// The main screen's busy loop: each pass polls one key, scrolls the info panel, redraws the
// menu bar (with the hotkey letters while Alt is held) and opens the menu on F1, Alt with a
// hotkey letter or ";". Returns when Esc is pressed on the main screen.
void runMainLoop(Console& console, SharedState& state);

}  // namespace mensurator
