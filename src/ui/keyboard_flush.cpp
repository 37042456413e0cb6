#include "ui/keyboard_flush.hpp"

namespace mensurator {

namespace {

constexpr int FlushPolls = 14;

}  // namespace

void flushKeyboard(Keyboard& keyboard) {
    for (int poll = 0; poll < FlushPolls; ++poll) {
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
