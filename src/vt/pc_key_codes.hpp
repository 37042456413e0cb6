#pragma once

#include <array>
#include <cstddef>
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

namespace detail {

// What a modified key gives when the PC has no code for its modifier.
enum class Unlisted : std::uint8_t {
    Plain,    // the key's plain code, the modifier ignored
    Dropped,  // an extended key outside the PC's set: no key at all
};

// The scan codes a PC keyboard gives for a key, plain and with one modifier (0: none). With
// several modifiers the BIOS order Alt, Ctrl, Shift decides.
struct PcCodes {
    std::uint8_t plain, shift, ctrl, alt;
    Unlisted unlisted;
};

constexpr PcCodes functionKeyCodes(int number) {
    return {scan::ofFunctionKey(number), scan::ofFunctionKey(number, scan::With::Shift),
            scan::ofFunctionKey(number, scan::With::Ctrl),
            scan::ofFunctionKey(number, scan::With::Alt), Unlisted::Plain};
}

// The arrows with a modifier the PC has no code for (Alt+Left, Shift+Up, Ctrl+Down) are keys
// of their own there, outside the set a program sees; taken as the plain arrow they would
// move where the user did not ask.
inline constexpr std::array<PcCodes, 24> PcCodesOf = {{
    {scan::Up, 0, 0, 0, Unlisted::Dropped},
    {scan::Down, 0, 0, 0, Unlisted::Dropped},
    {scan::Left, 0, scan::CtrlLeft, 0, Unlisted::Dropped},
    {scan::Right, 0, scan::CtrlRight, 0, Unlisted::Dropped},
    {scan::Home, 0, scan::CtrlHome, 0, Unlisted::Plain},
    {scan::End, 0, scan::CtrlEnd, 0, Unlisted::Plain},
    {scan::PgUp, 0, scan::CtrlPgUp, 0, Unlisted::Plain},
    {scan::PgDn, 0, scan::CtrlPgDn, 0, Unlisted::Plain},
    {scan::Ins, 0, 0, 0, Unlisted::Plain},
    {scan::Del, 0, 0, 0, Unlisted::Plain},
    {0, 0, 0, 0, Unlisted::Plain},  // Begin (keypad 5): no PC key
    {scan::ShiftTab, 0, 0, 0, Unlisted::Plain},
    functionKeyCodes(1),
    functionKeyCodes(2),
    functionKeyCodes(3),
    functionKeyCodes(4),
    functionKeyCodes(5),
    functionKeyCodes(6),
    functionKeyCodes(7),
    functionKeyCodes(8),
    functionKeyCodes(9),
    functionKeyCodes(10),
    functionKeyCodes(11),
    functionKeyCodes(12),
}};
static_assert(PcCodesOf.size() == static_cast<std::size_t>(SpecialKey::F12) + 1);

}  // namespace detail

// The PC's extended code for a special key with its modifiers, or nothing where the PC has
// a key of its own outside the set a program sees (Alt+Left, Shift+Up): taken as the plain
// key it would act where the user did not ask. Inline: the key decoder asks it for every key.
inline std::optional<KeyPress> pcKeyOf(SpecialKey key, PcModifiers modifiers) {
    const detail::PcCodes& codes = detail::PcCodesOf[static_cast<std::size_t>(key)];
    std::uint8_t code = 0;
    if (modifiers.alt && codes.alt != 0) {
        code = codes.alt;
    } else if (modifiers.ctrl && codes.ctrl != 0) {
        code = codes.ctrl;
    } else if (modifiers.shift && codes.shift != 0) {
        code = codes.shift;
    } else if (!(modifiers.alt || modifiers.ctrl || modifiers.shift) ||
               codes.unlisted == detail::Unlisted::Plain) {
        code = codes.plain;
    }
    if (code == 0) {
        return std::nullopt;
    }
    return extendedKey(code);
}

}  // namespace mensurator
