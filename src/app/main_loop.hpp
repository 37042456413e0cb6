#pragma once

#include "app/app_state.hpp"
#include "console/console.hpp"

namespace mensurator {

// The main screen's busy loop: each pass polls one key, scrolls the info panel, redraws the
// menu bar (with the hotkey letters while Alt is held) and opens the menu on F1, Alt with a
// hotkey letter or ";". Returns when Esc is pressed on the main screen. Each of these is a
// step of its own: a fault abandons it, and the loop goes on.
void runMainLoop(Console& console, AppState& state);

}  // namespace mensurator
