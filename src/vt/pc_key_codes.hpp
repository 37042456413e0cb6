#pragma once

#include <cstdint>
#include <optional>

#include "console/keyboard.hpp"

namespace mensurator {

// The keys of the PC that give an extended code, whatever a host receives them as (a terminal's
// escape sequence, a console's key event).
enum class SpecialKey : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    Begin,  // keypad 5 without Num Lock: no PC code
    ShiftTab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// F1 to F12 by number.
constexpr SpecialKey functionKey(int number) {
    return static_cast<SpecialKey>(static_cast<int>(SpecialKey::F1) + number - 1);
}

struct PcModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The PC's extended code for a special key with its modifiers, or nothing where the PC has
// a key of its own outside the set a program sees (Alt+Left, Shift+Up): taken as the plain
// key it would act where the user did not ask.
std::optional<KeyPress> pcKeyOf(SpecialKey key, PcModifiers modifiers);

}  // namespace mensurator
