#pragma once

#include <array>
#include <optional>

#include "console/keyboard.hpp"
#include "console/shared_state.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// A category's entry in the menu bar: its number, the hotkey letter shown white while Alt is
// held, the column of that letter on row 1, and the scan code that Alt with the letter gives.
struct HotkeyEntry {
    int category;
    char letter;
    int column;
    unsigned char scanCode;
};

inline constexpr std::array<HotkeyEntry, 9> hotkeyCategory{{
    {1, 'L', 3, 38},
    {2, 'A', 12, 30},
    {3, 'V', 19, 47},
    {4, 'C', 28, 46},
    {5, 'W', 36, 17},
    {6, 'T', 45, 20},
    {7, 'S', 52, 31},
    {8, 'N', 60, 49},
    {9, 'M', 74, 50},
}};

// What a hotkey turns the key into, so that the menu test below opens the menu.
inline constexpr const char* HotkeyMenuKey = " ;";

// The nine category names in black on grey from row 1, column 3.
void drawMenuBar(TextScreen& screen);

// The hotkey letters in white on grey over the bar as it stands.
void drawHotkeyLetters(TextScreen& screen);

// The category of an Alt+letter key, if the letter is a hotkey. Only two-character keys (NUL
// and a scan code) can be hotkeys.
std::optional<int> hotkeyCategoryOf(const KeyPress& key);

// Alt with a hotkey letter in keyText selects that category as activeCategory and becomes
// HotkeyMenuKey; any other key is left as it is.
void mapHotkey(SharedState& state);

// Whether the key opens the menu: F1, a hotkey rewritten to HotkeyMenuKey, or a typed ";".
bool menuRequest(const KeyPress& key);

}  // namespace mensurator
