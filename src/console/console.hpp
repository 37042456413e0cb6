#pragma once

#include "console/keyboard.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// What every screen of the program draws on and reads keys from. It holds references: the
// owner (the program's start, or a test) decides whether a real terminal or a script is
// behind them.
struct Console {
    TextScreen& screen;
    Keyboard& keyboard;
};

}  // namespace mensurator
