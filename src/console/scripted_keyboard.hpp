#pragma once

#include <deque>
#include <string_view>
#include <variant>

#include "console/keyboard.hpp"

namespace mensurator {

// Thrown by ScriptedKeyboard::pollKey once its script is used up. It is not a Fault, so no
// oneStep absorbs it: a scripted run ends there and the test inspects the screen.
struct ScriptEnded {};

// A keyboard driven by a script, for tests. A key is "pressed" only after the program has
// polled in vain a few times (more than a keyboard flush takes), so each key reaches the
// program the way a person's key would: after the screen was drawn and the buffer flushed.
class ScriptedKeyboard final : public Keyboard {
  public:
    static constexpr int PollsBeforeKey = KeyboardFlushPolls + 1;

    ScriptedKeyboard& key(KeyPress key);
    ScriptedKeyboard& keys(std::initializer_list<KeyPress> keys);
    // Each character of the text as one key.
    ScriptedKeyboard& type(std::string_view text);
    // A key already waiting at the next poll, as if typed while the program was drawing.
    ScriptedKeyboard& keyAtOnce(KeyPress key);
    ScriptedKeyboard& altDown();
    ScriptedKeyboard& altUp();
    // The given number of empty polls before the script goes on (or ends).
    ScriptedKeyboard& idle(int polls);

    KeyPress pollKey() override;
    bool isAltHeld() override { return altHeld_; }

    bool exhausted() const { return script_.empty(); }
    long pollCount() const { return polls_; }

  private:
    struct Press {
        KeyPress key;
        int pollsBefore;
    };
    struct AltState {
        bool held;
    };
    struct Idle {
        int polls;
    };
    using Event = std::variant<Press, AltState, Idle>;

    std::deque<Event> script_;
    int waited_ = 0;
    long polls_ = 0;
    bool altHeld_ = false;
};

}  // namespace mensurator
