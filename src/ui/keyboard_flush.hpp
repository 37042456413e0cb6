#pragma once

#include "console/keyboard.hpp"

namespace mensurator {

// Throws away the keys still waiting: KeyboardFlushPolls polls, each result dropped. It never
// waits, so a key typed while a screen was being drawn is lost and only a later key counts.
void flushKeyboard(Keyboard& keyboard);

// Polls until a key arrives and returns it. A busy loop: the keyboard is only ever polled.
KeyPress waitForKey(Keyboard& keyboard);

}  // namespace mensurator
