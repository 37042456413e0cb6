/*
 * Compares the terminal strings built by startSequence, restoreSequence, clearWindow and cursorTo
 * byte for byte with expected text. The mode tests pass a set of host modes and check both which
 * parts come out and in which order, since undoing runs opposite to switching on. The palette test
 * builds its expectation from PcRgb, and the window tests look at how rows are erased and
 * numbered.
 */
#include "vt/sequences.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/colours.hpp"
#include "console/pc_palette.hpp"

namespace mensurator {
namespace {

HostModes allModes() {
    return HostModes{}.set();
}

// The modes are named here in another order than they come out, so the result can't depend on the
// caller's order. Mode 1036 is saved with "s" before it is set with "h", which lets the restore
// bring back the earlier value.
TEST(TerminalSequences, StartSwitchesTheModesOnInTableOrder) {
    EXPECT_EQ(startSequence(modesOf(
                  {HostMode::FocusEvents, HostMode::HiddenCursor, HostMode::MetaSendsEscape})),
              "\x1b[?25l"
              "\x1b[?1036s\x1b[?1036h"
              "\x1b[?1004h");
    EXPECT_EQ(startSequence(HostModes{}), "");
}

// The hidden cursor is switched on first and so comes back last, after the other modes are undone.
// Mode 1036 ends with "r", which restores the saved value instead of forcing it off.
TEST(TerminalSequences, RestoreUndoesEveryModeInReverseOrder) {
    EXPECT_EQ(restoreSequence(allModes()),
              "\x1b[?2026l"
              "\x1b[<u"
              "\x1b[?1004l"
              "\x1b[?2004l"
              "\x1b[?1036r"
              "\x1b]R"
              "\x1b[?7h"
              "\x1b[0m\x1b[?25h");
}

TEST(TerminalSequences, RestoreUndoesOnlyTheModesThatAreOn) {
    EXPECT_EQ(restoreSequence(modesOf({HostMode::NoAutowrap, HostMode::KittyKeyboard})),
              "\x1b[<u\x1b[?7h");
    EXPECT_EQ(restoreSequence(HostModes{}), "");
}

// The console's palette entries by their ANSI meaning (1 red, 4 blue, 3 yellow that the PC
// shows as brown), each given the PC colour of that name.
constexpr Colour AnsiOrder[16] = {
    Colour::Black,     Colour::Red,          Colour::Green,      Colour::Brown,
    Colour::Blue,      Colour::Magenta,      Colour::Cyan,       Colour::Grey,
    Colour::DarkGrey,  Colour::LightRed,     Colour::LightGreen, Colour::Yellow,
    Colour::LightBlue, Colour::LightMagenta, Colour::LightCyan,  Colour::White,
};

// Each component gives two digits, so six digits and the terminating null fit in the eight bytes
// as long as a component stays within 0 to 255.
std::string hexOf(const Rgb& rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", rgb.red, rgb.green, rgb.blue);
    return text;
}

TEST(TerminalSequences, LoadsEachLinuxConsoleEntryWithThePcColourOfItsAnsiName) {
    const std::string load = startSequence(modesOf({HostMode::PcPalette}));
    std::string expected;
    for (int entry = 0; entry < 16; ++entry) {
        // The entry number must be a single hex digit: entry 10 is written as "a", followed
        // directly by six colour digits with no terminator.
        const char digit = "0123456789abcdef"[entry];
        expected += std::string("\x1b]P") + digit +
                    hexOf(PcRgb[static_cast<std::size_t>(colourNumber(AnsiOrder[entry]))]);
    }
    EXPECT_EQ(load, expected);
    // The expected text comes from PcRgb too, so a wrong brown there would pass the comparison
    // above; this literal pins entry 3 on its own.
    EXPECT_NE(load.find("\x1b]P3aa5500"), std::string::npos);  // brown, not olive
}

TEST(TerminalSequences, RestoreFitsTheHandlersFixedBuffer) {
    EXPECT_LE(restoreSequence(allModes()).size(), 512u);
}

// A whole-screen erase lands in tmux's history; row by row it does not.
TEST(TerminalSequences, ClearsTheWindowRowByRow) {
    EXPECT_EQ(clearWindow(2), "\x1b[0m\x1b[H\x1b[2K\x1b[B\x1b[2K\x1b[B\x1b[H");
    const std::string tall = clearWindow(40);
    EXPECT_EQ(tall.find("\x1b[2J"), std::string::npos);
    // The row-by-row erase stops after row 25, and one erase to the end of the screen clears what
    // lies below.
    EXPECT_NE(tall.find("\x1b[B\x1b[J\x1b[H"), std::string::npos);  // rows 26 on, from row 26
}

TEST(TerminalSequences, CursorToIsOneBased) {
    EXPECT_EQ(cursorTo(1, 1), "\x1b[1;1H");
    EXPECT_EQ(cursorTo(25, 80), "\x1b[25;80H");
}

}  // namespace
}  // namespace mensurator
