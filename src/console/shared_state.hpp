#pragma once

#include <array>
#include <string>

#include "console/keyboard.hpp"

namespace mensurator {

// The state that the program's parts share, with the names the whole program uses for it.
// One instance is owned by the application and handed by reference to the code that needs
// it; there are no globals. It sits at the bottom layer so that the widgets and converters
// above the console can take it without reaching up into the application.
struct SharedState {
    // 1 Length ... 9 Misc; 0 means no category.
    int activeCategory = 0;
    // The entry chosen in a selection list, from 1; 0 when the list was left without one.
    int chosenEntry = 0;
    // 1 when the user left the amount entry with Esc.
    int leaveRequested = 0;
    // What the amount field accepts: 1 decimal, 2 hexadecimal, 0 Roman letters.
    int entryMode = 1;
    std::string amountText;
    double amountValue = 0.0;
    // Where the amount field and the next result are written.
    int outputRow = 6;
    int entryColumn = 44;
    KeyPress keyText;
    // The next info line that a forward scroll brings in (19 to 113).
    int nextInfoLine = 19;

    // "0" to "9" and "A" to "F"; built at start-up.
    std::array<std::string, 16> HexDigits{};
    // The open category's entry names, slots 1 to 14; slot 0 is never used.
    std::array<std::string, 15> entryNames{};
    // The lines of the info text, slots 1 to 112; slot 0 is never used.
    std::array<std::string, 113> InfoText{};
};

}  // namespace mensurator
