#pragma once

// Fuzzer bytes as a keyboard script for the whole program, and a keyboard that watches the
// program's state at every poll.

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/keyboard.hpp"
#include "console/scripted_keyboard.hpp"
#include "console/text_screen.hpp"
#include "fuzz_check.hpp"

namespace mensurator::fuzzing {

// A byte is a key of that one character, except these, which take the next byte as noted.
enum ScriptByte : std::uint8_t {
    Extended = 0x00,  // the next byte is the scan code of an extended key
    AltDown = 0xF0,
    AltUp = 0xF1,
    Idle = 0xF2,       // the next byte, up to 31, is a number of empty polls
    KeyAtOnce = 0xF3,  // the next byte is a key already waiting, typed while drawing
};

inline void scriptKeys(FuzzInput& input, ScriptedKeyboard& keyboard) {
    while (!input.empty()) {
        const std::uint8_t byte = input.byte();
        switch (byte) {
            case Extended:
                keyboard.key(extendedKey(input.byte()));
                break;
            case AltDown:
                keyboard.altDown();
                break;
            case AltUp:
                keyboard.altUp();
                break;
            case Idle:
                keyboard.idle(input.byte() % 32);
                break;
            case KeyAtOnce:
                keyboard.keyAtOnce(KeyPress(1, static_cast<char>(input.byte())));
                break;
            default:
                keyboard.key(KeyPress(1, static_cast<char>(byte)));
        }
    }
}

// Esc from any screen: the amount field, a list, the main screen.
inline void scriptLeaving(ScriptedKeyboard& keyboard) {
    constexpr int EscapesToLeaveEverything = 4;
    keyboard.altUp();
    for (int i = 0; i < EscapesToLeaveEverything; ++i) {
        keyboard.key(KeyPress(1, EscKey));
    }
}

// Passes the script on and checks, at every poll, that the amount never outgrows its field:
// while the prompt is shown, the cell after the field's 15 never takes the field's colours.
class WatchingKeyboard final : public Keyboard {
  public:
    WatchingKeyboard(ScriptedKeyboard& script, const TextScreen& screen)
        : script_(script), screen_(screen) {}

    KeyPress pollKey() override {
        require(!promptShown() || !inFieldColours(screen_.cell(FieldRow, PastField)),
                "the amount stays within its field");
        return script_.pollKey();
    }
    bool isAltHeld() override { return script_.isAltHeld(); }

  private:
    static constexpr int FieldRow = 6;
    static constexpr int PromptColumn = 20;
    static constexpr int PastField = 44 + 15;
    static constexpr std::string_view Prompt = "Enter amount to convert:";

    bool promptShown() const {
        for (std::size_t i = 0; i < Prompt.size(); ++i) {
            if (screen_.cell(FieldRow, PromptColumn + static_cast<int>(i)).ch !=
                static_cast<unsigned char>(Prompt[i])) {
                return false;
            }
        }
        return true;
    }
    // Black on grey, the mark blinking or not.
    static bool inFieldColours(Cell cell) { return (cell.attr & 0x7F) == 0x70; }

    ScriptedKeyboard& script_;
    const TextScreen& screen_;
};

}  // namespace mensurator::fuzzing
