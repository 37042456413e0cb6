#pragma once

// The amount entry on a blue screen, with a keyboard that can wipe the title and the field on
// Enter, for the tests of the entry itself and of the rules the application gives it.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/scripted_keyboard.hpp"
#include "support/screen_text.hpp"
#include "ui/amount_entry.hpp"

namespace mensurator::testing {

inline const KeyPress Enter(1, EnterKey);
inline const KeyPress Esc(1, EscKey);
inline const KeyPress Backspace(1, BackspaceKey);

// Hands out the script's keys; with every Enter it blanks rows 5 and 6 (title, prompt and
// field) when asked to, so a test can tell whether the entry drew them again afterwards.
class WipingKeyboard final : public Keyboard {
  public:
    WipingKeyboard(ScriptedKeyboard& script, TextScreen& screen)
        : script_(script), screen_(screen) {}

    KeyPress pollKey() override {
        KeyPress key = script_.pollKey();
        if (wipeOnEnter && key == Enter) {
            screen_.scrollWindowUp(5, 1, 6, 80, 0, 1, 1);
        }
        return key;
    }
    bool isAltHeld() override { return script_.isAltHeld(); }

    bool wipeOnEnter = false;

  private:
    ScriptedKeyboard& script_;
    TextScreen& screen_;
};

class AmountEntryTest : public ::testing::Test {
  protected:
    AmountEntryTest() {
        screen.setColours(Colour::Blue, Colour::Blue);
        screen.clearScreen();
    }

    void typeKeys(const std::vector<KeyPress>& pressed) {
        for (const KeyPress& key : pressed) {
            keys.key(key);
        }
    }

    std::optional<Amount> enter() { return enterAmount(console, entryName, mode, rule); }

    std::string fieldText() const { return rowText(screen, 6, 44, 58); }

    TextScreen screen;
    ScriptedKeyboard keys;
    WipingKeyboard keyboard{keys, screen};
    Console console{screen, keyboard};
    // Length's Metre, which takes any amount.
    std::string entryName = "Metre";
    EntryMode mode = EntryMode::Decimal;
    AmountRule rule;
};

}  // namespace mensurator::testing
