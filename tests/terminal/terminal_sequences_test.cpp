/*
 * Pins, byte for byte, the sequences that switch the terminal's modes on at start, undo them at
 * the end and place the cursor.
 */
#include "terminal/terminal_sequences.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mensurator {
namespace {

TEST(TerminalSequences, StartSwitchesEveryModeOnInOrder) {
    EXPECT_EQ(startSequence(false),
              "\x1b[?25l"
              "\x1b[?7l"
              "\x1b[?1036s\x1b[?1036h"
              "\x1b[?2004h"
              "\x1b[?1004h");
    EXPECT_EQ(startSequence(true), startSequence(false) + "\x1b[>27u");
}

TEST(TerminalSequences, RestoreUndoesTheStartInReverseOrder) {
    // ?2026l has no partner in the start sequence: it closes a synchronized update that may still
    // be open. ?1036r brings back the value saved by ?1036s instead of forcing the mode off.
    EXPECT_EQ(restoreSequence(false),
              "\x1b[?2026l"
              "\x1b[?1004l"
              "\x1b[?2004l"
              "\x1b[?1036r"
              "\x1b[?7h"
              "\x1b[0m\x1b[?25h");
}

TEST(TerminalSequences, KittyFlagsArePoppedFirstWhenPushed) {
    const std::string restore = restoreSequence(true);
    // The pop follows directly after the closing ?2026l, so its offset is that sequence's length.
    EXPECT_EQ(restore.find("\x1b[<u"), std::string("\x1b[?2026l").size());
    EXPECT_EQ(restore.size(), restoreSequence(false).size() + KittyPop.size());
    EXPECT_EQ(restoreSequence(false).find("\x1b[<u"), std::string::npos);
}

TEST(TerminalSequences, RestoreFitsTheHandlersFixedBuffer) {
    EXPECT_LE(restoreSequence(true).size(), 256u);
}

TEST(TerminalSequences, CursorToIsOneBased) {
    EXPECT_EQ(cursorTo(1, 1), "\x1b[1;1H");
    EXPECT_EQ(cursorTo(25, 80), "\x1b[25;80H");
}

}  // namespace
}  // namespace mensurator
