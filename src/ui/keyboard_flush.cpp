/*
 * Drops waiting keys or spins until one arrives, so the key returned is never empty.
 */
#include "ui/keyboard_flush.hpp"

namespace mensurator {

void flushKeyboard(Keyboard& keyboard) {
    for (int poll = 0; poll < KeyboardFlushPolls; ++poll) {
        keyboard.takeWaitingKey();
    }
}

KeyPress waitForKey(Keyboard& keyboard) {
    KeyPress key;
    while (key.empty()) {
        key = keyboard.pollKey();
    }
    return key;
}

}  // namespace mensurator
