#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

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
    std::string_view on;
    std::string_view off;
};

// The PC's sixteen colours in the Linux console's own palette order (ANSI: red is 1, blue 4),
// then the console's default palette back.
inline constexpr std::string_view LinuxPcPalette =
    "\x1b]P0000000\x1b]P1aa0000\x1b]P200aa00\x1b]P3aa5500"
    "\x1b]P40000aa\x1b]P5aa00aa\x1b]P600aaaa\x1b]P7aaaaaa"
    "\x1b]P8555555\x1b]P9ff5555\x1b]Pa55ff55\x1b]Pbffff55"
    "\x1b]Pc5555ff\x1b]Pdff55ff\x1b]Pe55ffff\x1b]Pfffffff";
inline constexpr std::string_view LinuxPaletteReset = "\x1b]R";

// The kitty keyboard flags the host pushes when the terminal has the protocol:
// 1 disambiguate (a lone Esc is CSI 27 u, no timeout), 2 press/repeat/release events,
// 8 every key as an escape code (so Alt alone is seen going down and up), 16 the typed text.
// Flag 4 (alternate keys) is left out: the decoder takes letters from the base key code.
inline constexpr std::string_view KittyPush = "\x1b[>27u";
inline constexpr std::string_view KittyPop = "\x1b[<u";

// Indexed by HostMode. When the cursor comes back the colours go back to the user's defaults
// first, so the shell does not inherit ours.
inline constexpr TerminalMode HostModeTable[] = {
    {"\x1b[?25l", "\x1b[0m\x1b[?25h"},
    {"\x1b[?7l", "\x1b[?7h"},
    {LinuxPcPalette, LinuxPaletteReset},
    {"\x1b[?1036s\x1b[?1036h", "\x1b[?1036r"},
    {"\x1b[?2004h", "\x1b[?2004l"},
    {"\x1b[?1004h", "\x1b[?1004l"},
    {KittyPush, KittyPop},
    {"", "\x1b[?2026l"},
};
static_assert(std::size(HostModeTable) == static_cast<std::size_t>(HostMode::Count));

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
