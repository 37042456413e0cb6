#include "vt/sequences.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mensurator {
namespace {

HostModes allModes() {
    return HostModes{}.set();
}

TEST(TerminalSequences, StartSwitchesTheModesOnInTableOrder) {
    EXPECT_EQ(startSequence(modesOf(
                  {HostMode::FocusEvents, HostMode::HiddenCursor, HostMode::MetaSendsEscape})),
              "\x1b[?25l"
              "\x1b[?1036s\x1b[?1036h"
              "\x1b[?1004h");
    EXPECT_EQ(startSequence(HostModes{}), "");
}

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

TEST(TerminalSequences, LoadsTheWholePcPaletteOnTheLinuxConsole) {
    const std::string load = startSequence(modesOf({HostMode::PcPalette}));
    EXPECT_EQ(load.size(), 16u * 10u);
    EXPECT_NE(load.find("\x1b]P3aa5500"), std::string::npos);  // brown, not olive
    EXPECT_NE(load.find("\x1b]P4"
                        "0000aa"),
              std::string::npos);  // the console's 4 is blue
}

TEST(TerminalSequences, RestoreFitsTheHandlersFixedBuffer) {
    EXPECT_LE(restoreSequence(allModes()).size(), 512u);
}

// A whole-screen erase lands in tmux's history; row by row it does not.
TEST(TerminalSequences, ClearsTheWindowRowByRow) {
    EXPECT_EQ(clearWindow(2), "\x1b[0m\x1b[H\x1b[2K\x1b[B\x1b[2K\x1b[B\x1b[H");
    const std::string tall = clearWindow(40);
    EXPECT_EQ(tall.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(tall.find("\x1b[B\x1b[J\x1b[H"), std::string::npos);  // rows 26 on, from row 26
}

TEST(TerminalSequences, CursorToIsOneBased) {
    EXPECT_EQ(cursorTo(1, 1), "\x1b[1;1H");
    EXPECT_EQ(cursorTo(25, 80), "\x1b[25;80H");
}

}  // namespace
}  // namespace mensurator
