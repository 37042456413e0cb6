#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "console/pc_palette.hpp"
#include "vt/pc_colours.hpp"

namespace mensurator {

// The escape sequences with which the host sets the terminal up and hands it back, as data.
// Each mode is switched on in table order and off again in reverse order, so that every
// step the start takes has its own undo; the restore sequence holds the undo of exactly the
// modes that are on.
enum class HostMode : std::size_t {
    // The PC cursor mark stays hidden while the program runs.
    HiddenCursor,
    // Writing column 80 must neither wrap nor scroll: the frame owns every cell.
    NoAutowrap,
    // The Linux console's palette loaded with the PC's own colours (brown, not olive).
    PcPalette,
    // xterm sends Alt+key as an 8-bit meta character by default: its setting is saved, ESC +
    // key asked for, and the user's setting put back at the end.
    MetaSendsEscape,
    // A pasted Enter, Esc or "ESC x" must not act as a key.
    BracketedPaste,
    // A held Alt is forgotten when the window loses the focus.
    FocusEvents,
    // The kitty keyboard flags pushed (see KittyPush).
    KittyKeyboard,
    // Frames are wrapped in synchronized updates; nothing to switch on, but a frame that a
    // signal cut short must be ended, or some terminals keep showing the old picture until
    // their own timeout.
    SynchronizedOutput,
    Count,
};

using HostModes = std::bitset<static_cast<std::size_t>(HostMode::Count)>;

HostModes modesOf(std::initializer_list<HostMode> modes);

struct TerminalMode {
    HostMode mode;
    std::string_view on;
    std::string_view off;
};

namespace detail {
// ESC ] P n rrggbb: one entry n (a hexadecimal digit) of the Linux console's palette.
inline constexpr std::size_t LinuxPaletteEntryLength = 10;

constexpr char lowerHexDigit(int value) {
    return static_cast<char>(value < 10 ? '0' + value : 'a' + value - 10);
}

// The PC's sixteen colours in the console's own palette order (ANSI: red is 1, blue 4).
constexpr std::array<char, 16 * LinuxPaletteEntryLength> linuxPcPalette() {
    std::array<char, 16 * LinuxPaletteEntryLength> bytes{};
    auto at = bytes.begin();
    for (int ansi = 0; ansi < 16; ++ansi) {
        const Rgb rgb = PcRgb[static_cast<std::size_t>(ansiColour(ansi))];
        for (const char c : {'\x1b', ']', 'P', lowerHexDigit(ansi)}) {
            *at++ = c;
        }
        for (const int component : {rgb.red, rgb.green, rgb.blue}) {
            *at++ = lowerHexDigit(component >> 4);
            *at++ = lowerHexDigit(component & 15);
        }
    }
    return bytes;
}
inline constexpr std::array<char, 16 * LinuxPaletteEntryLength> LinuxPcPaletteBytes =
    linuxPcPalette();
}  // namespace detail

// The PC's colours loaded into the Linux console's palette, then the console's default
// palette back.
inline constexpr std::string_view LinuxPcPalette{detail::LinuxPcPaletteBytes.data(),
                                                 detail::LinuxPcPaletteBytes.size()};
inline constexpr std::string_view LinuxPaletteReset = "\x1b]R";

// The kitty keyboard flags the host pushes when the terminal has the protocol:
// 1 disambiguate (a lone Esc is CSI 27 u, no timeout), 2 press/repeat/release events,
// 8 every key as an escape code (so Alt alone is seen going down and up), 16 the typed text.
// Flag 4 (alternate keys) is left out: the decoder takes letters from the base key code.
inline constexpr std::string_view KittyPush = "\x1b[>27u";
inline constexpr std::string_view KittyPop = "\x1b[<u";

// One row a mode, in the order of HostMode, which is the order of the start. When the cursor
// comes back the colours go back to the user's defaults first, so the shell does not inherit
// ours.
inline constexpr TerminalMode HostModeTable[] = {
    {HostMode::HiddenCursor, "\x1b[?25l", "\x1b[0m\x1b[?25h"},
    {HostMode::NoAutowrap, "\x1b[?7l", "\x1b[?7h"},
    {HostMode::PcPalette, LinuxPcPalette, LinuxPaletteReset},
    {HostMode::MetaSendsEscape, "\x1b[?1036s\x1b[?1036h", "\x1b[?1036r"},
    {HostMode::BracketedPaste, "\x1b[?2004h", "\x1b[?2004l"},
    {HostMode::FocusEvents, "\x1b[?1004h", "\x1b[?1004l"},
    {HostMode::KittyKeyboard, KittyPush, KittyPop},
    {HostMode::SynchronizedOutput, "", "\x1b[?2026l"},
};

namespace detail {
constexpr bool everyModeHasItsRow() {
    std::size_t row = 0;
    for (const TerminalMode& entry : HostModeTable) {
        if (static_cast<std::size_t>(entry.mode) != row++) {
            return false;
        }
    }
    return row == static_cast<std::size_t>(HostMode::Count);
}
}  // namespace detail
static_assert(detail::everyModeHasItsRow(), "the host modes' rows are out of HostMode's order");

inline constexpr char Bell = '\a';

// The given modes on, in table order.
std::string startSequence(HostModes modes);
// The given modes undone in reverse table order; precomputed so a signal handler can just
// write it.
std::string restoreSequence(HostModes modes);
// Default colours, every row of a window of `rows` rows blank, the cursor home. SGR 0 first,
// so that the erase uses the terminal's default background rather than whatever was set last.
// Row by row, not with a whole-screen erase (ED 2, or ED from home), which tmux keeps in its
// history: a repaint is no reason to fill the user's scrollback with copies of the screen.
std::string clearWindow(int rows);
// The cursor to a 1-based position.
std::string cursorTo(int row, int column);

}  // namespace mensurator
