#pragma once

#include <optional>
#include <string_view>

#include "console/keyboard.hpp"

namespace mensurator {

// One keydown as the browser reports it: `key` is what the key means under the user's
// layout ("a", "ArrowUp", "F1"), `code` the physical key ("KeyA"), whatever the layout.
struct DomKey {
    std::string_view key;
    std::string_view code;
    bool alt = false;
    bool ctrl = false;
    bool meta = false;
};

// The PC key that a browser keydown stands for, or nothing for a key the PC program never
// sees (a modifier alone, Ctrl or Meta shortcuts, keys the browser should keep: F5, Tab).
// Alt with a letter gives the letter key's scan code whatever the layout makes of the letter.
std::optional<KeyPress> keyPressOf(const DomKey& key);

// Whether the keydown is the Alt key itself (either side; AltGraph is a character key).
bool isAltKey(std::string_view key);

}  // namespace mensurator
