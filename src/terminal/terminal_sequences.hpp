#pragma once

#include <string>
#include <string_view>

namespace mensurator {

// The escape sequences with which the host sets the terminal up and hands it back, as data.
// Each mode is switched on at start in table order and off again in reverse order, so that
// every step the start takes has its own undo.
struct TerminalMode {
    std::string_view on;
    std::string_view off;
};

inline constexpr TerminalMode HostModes[] = {
    // The PC cursor mark stays hidden while the program runs. When it comes back the colours
    // go back to the user's defaults first, so the shell does not inherit ours.
    {"\x1b[?25l", "\x1b[0m\x1b[?25h"},
    // Writing column 80 must neither wrap nor scroll: the frame owns every cell.
    {"\x1b[?7l", "\x1b[?7h"},
    // xterm sends Alt+key as an 8-bit meta character by default; save its setting, ask for
    // ESC + key, and put the user's setting back at the end. Other terminals ignore this.
    {"\x1b[?1036s\x1b[?1036h", "\x1b[?1036r"},
    // Bracketed paste: a pasted Enter, Esc or "ESC x" must not act as a key.
    {"\x1b[?2004h", "\x1b[?2004l"},
    // Focus events: a held Alt is forgotten when the window loses the focus.
    {"\x1b[?1004h", "\x1b[?1004l"},
};

// The kitty keyboard flags the host pushes when the terminal has the protocol:
// 1 disambiguate (a lone Esc is CSI 27 u, no timeout), 2 press/repeat/release events,
// 8 every key as an escape code (so Alt alone is seen going down and up), 16 the typed text.
// Flag 4 (alternate keys) is left out: the decoder takes letters from the base key code.
inline constexpr std::string_view KittyPush = "\x1b[>27u";
inline constexpr std::string_view KittyPop = "\x1b[<u";

// Asks for the kitty flags, then for the primary device attributes. Every terminal answers
// the second, so its reply ends the wait; a kitty flags reply before it means support.
inline constexpr std::string_view TerminalQueries = "\x1b[?u\x1b[c";

// Ends a synchronized frame that a signal may have cut short; without it some terminals
// keep showing the old picture until their own timeout.
inline constexpr std::string_view EndSynchronizedOutput = "\x1b[?2026l";

// Default colours, the whole screen blank, the cursor home. Explicit SGR 0 first, so that
// the erase uses the terminal's default background rather than whatever was set last.
inline constexpr std::string_view ClearTerminal = "\x1b[0m\x1b[2J\x1b[H";

inline constexpr char Bell = '\a';

// All host modes on, in table order.
std::string startSequence(bool kittyPushed);
// Everything undone in reverse order; precomputed so a signal handler can just write it.
std::string restoreSequence(bool kittyPushed);
// The cursor to a 1-based position.
std::string cursorTo(int row, int column);

}  // namespace mensurator
