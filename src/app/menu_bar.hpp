#pragma once

#include <array>
#include <optional>

#include "console/keyboard.hpp"
#include "console/text_screen.hpp"
#include "convert/unit_catalogue.hpp"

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
    {category::Length, 'L', 3, scan::ofLetter('L')},
    {category::Area, 'A', 12, scan::ofLetter('A')},
    {category::Volume, 'V', 19, scan::ofLetter('V')},
    {category::Cubic, 'C', 28, scan::ofLetter('C')},
    {category::Weight, 'W', 36, scan::ofLetter('W')},
    {category::Time, 'T', 45, scan::ofLetter('T')},
    {category::Speed, 'S', 52, scan::ofLetter('S')},
    {category::Numbers, 'N', 60, scan::ofLetter('N')},
    {category::Misc, 'M', 74, scan::ofLetter('M')},
}};

// What a hotkey turns the key into, so that the menu test below opens the menu.
inline constexpr const char* HotkeyMenuKey = " ;";

// The nine category names in black on grey from row 1, column 3. Every write is a step of its
// own, here and in the hotkey letters.
void drawMenuBar(TextScreen& screen);

// The hotkey letters in white on grey over the bar as it stands.
void drawHotkeyLetters(TextScreen& screen);

// The category of an Alt+letter key, if the letter is a hotkey. Only two-character keys (NUL
// and a scan code) can be hotkeys.
std::optional<int> hotkeyCategoryOf(const KeyPress& key);

// Alt with a hotkey letter selects that category as activeCategory and the key becomes
// HotkeyMenuKey; any other key is left as it is, and so is activeCategory.
void mapHotkey(KeyPress& key, int& activeCategory);

// Whether the key opens the menu: F1, a hotkey rewritten to HotkeyMenuKey, or a typed ";".
bool menuRequest(const KeyPress& key);

}  // namespace mensurator
