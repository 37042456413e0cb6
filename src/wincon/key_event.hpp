#pragma once

#include <cstdint>
#include <optional>

#include "console/keyboard.hpp"

namespace mensurator {

// A key record of the Windows console (KEY_EVENT_RECORD) as plain values, so that what it
// means to the program can be worked out and tested anywhere.
struct ConsoleKeyEvent {
    bool keyDown = true;
    std::uint16_t repeatCount = 1;
    std::uint16_t virtualKey = 0;
    std::uint16_t scanCode = 0;
    char16_t character = 0;  // one UTF-16 unit: a character outside the BMP comes in two events
    std::uint32_t controlKeys = 0;
};

// The bits of dwControlKeyState the mapping reads.
namespace keystate {
inline constexpr std::uint32_t RightAlt = 0x0001;
inline constexpr std::uint32_t LeftAlt = 0x0002;
inline constexpr std::uint32_t RightCtrl = 0x0004;
inline constexpr std::uint32_t LeftCtrl = 0x0008;
inline constexpr std::uint32_t Shift = 0x0010;
}  // namespace keystate

// The virtual-key codes the mapping names (winuser.h's VK_ values).
namespace vk {
inline constexpr std::uint16_t Tab = 0x09;
inline constexpr std::uint16_t Clear = 0x0C;
inline constexpr std::uint16_t Shift = 0x10;
inline constexpr std::uint16_t Control = 0x11;
inline constexpr std::uint16_t Menu = 0x12;  // Alt
inline constexpr std::uint16_t Capital = 0x14;
inline constexpr std::uint16_t Prior = 0x21;  // PgUp
inline constexpr std::uint16_t Next = 0x22;   // PgDn
inline constexpr std::uint16_t End = 0x23;
inline constexpr std::uint16_t Home = 0x24;
inline constexpr std::uint16_t Left = 0x25;
inline constexpr std::uint16_t Up = 0x26;
inline constexpr std::uint16_t Right = 0x27;
inline constexpr std::uint16_t Down = 0x28;
inline constexpr std::uint16_t Insert = 0x2D;
inline constexpr std::uint16_t Delete = 0x2E;
inline constexpr std::uint16_t Digit0 = 0x30;   // '0' to '9'
inline constexpr std::uint16_t LetterA = 0x41;  // 'A' to 'Z'
inline constexpr std::uint16_t LeftWin = 0x5B;
inline constexpr std::uint16_t RightWin = 0x5C;
inline constexpr std::uint16_t Apps = 0x5D;
inline constexpr std::uint16_t F1 = 0x70;  // to F24 at 0x87
inline constexpr std::uint16_t NumLock = 0x90;
inline constexpr std::uint16_t Scroll = 0x91;
inline constexpr std::uint16_t LeftShift = 0xA0;  // to RightMenu at 0xA5
inline constexpr std::uint16_t RightMenu = 0xA5;
inline constexpr std::uint16_t OemPlus = 0xBB;   // the = + key of the digit row
inline constexpr std::uint16_t OemMinus = 0xBD;  // the - _ key of the digit row
}  // namespace vk

// The PC key a console key record stands for, or nothing: a key-up, a modifier on its own,
// and a key the PC has no code for in the program's set (Shift+Up, Alt+Enter, F13) are no
// key. Alt with a letter or a digit-row key gives that key's scan code whatever the layout
// types; AltGr (the console reports it as Right Alt with Left Ctrl) types its character and is
// no Alt; a character typed with Alt and keypad digits arrives with the Alt key's release.
std::optional<KeyPress> pcKeyOf(const ConsoleKeyEvent& event);

// Whether an Alt key is held once the record has been read. AltGr is not Alt.
bool altHeldAfter(const ConsoleKeyEvent& event);

// How many keys the record stands for: its repeat count, at least one.
int repeatsOf(const ConsoleKeyEvent& event);

}  // namespace mensurator
