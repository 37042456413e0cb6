/*
 * Builds the strings that switch the terminal's modes on and off by walking one table in both
 * directions, so a new table row needs no change here.
 */
#include "terminal/terminal_sequences.hpp"

#include <iterator>

namespace mensurator {

std::string startSequence(bool kittyPushed) {
    std::string sequence;
    for (const auto& mode : HostModes) {
        sequence += mode.on;
    }
    if (kittyPushed) {
        sequence += KittyPush;
    }
    return sequence;
}

std::string restoreSequence(bool kittyPushed) {
    std::string sequence{EndSynchronizedOutput};
    // Popped before the modes are undone, because startSequence pushes it after them.
    if (kittyPushed) {
        sequence += KittyPop;
    }
    for (auto mode = std::rbegin(HostModes); mode != std::rend(HostModes); ++mode) {
        sequence += mode->off;
    }
    return sequence;
}

std::string cursorTo(int row, int column) {
    // Row comes first: cursorTo(3, 12) gives ESC [3;12H.
    return "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
}

}  // namespace mensurator
