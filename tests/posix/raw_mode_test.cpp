/*
 * Feeds a hand-built termios through rawModeFrom and checks the result field by field, so no
 * terminal is needed. One test covers what must change, the other what must survive.
 */
#include "posix/raw_mode.hpp"

#include <gtest/gtest.h>

namespace mensurator {
namespace {

// Sets every flag the first test expects cleared; starting from zeros, those checks would pass
// even if rawModeFrom did nothing.
termios cookedSettings() {
    termios cooked{};
    cooked.c_iflag = ICRNL | IXON | BRKINT | ISTRIP | INLCR | IGNCR | PARMRK | IGNBRK | IUTF8;
    cooked.c_oflag = OPOST | ONLCR;
    cooked.c_lflag = ECHO | ECHONL | ICANON | ISIG | IEXTEN | ECHOE | ECHOK;
    cooked.c_cflag = CS7 | PARENB | CREAD;
    cooked.c_cc[VMIN] = 1;
    cooked.c_cc[VTIME] = 5;
    cooked.c_cc[VERASE] = 0x7F;
    return cooked;
}

TEST(RawMode, EveryByteReachesTheProgramUnchangedAndAtOnce) {
    const termios raw = rawModeFrom(cookedSettings());
    EXPECT_EQ(raw.c_iflag & (IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON), 0u);
    EXPECT_EQ(raw.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(raw.c_oflag & OPOST, 0u);
    EXPECT_EQ(raw.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(raw.c_cflag & PARENB, 0u);
    // With both at 0 a read returns at once, even with no input; they start at 1 and 5.
    EXPECT_EQ(raw.c_cc[VMIN], 0);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
}

TEST(RawMode, KeepsWhatItHasNoReasonToChange) {
    const termios raw = rawModeFrom(cookedSettings());
    EXPECT_NE(raw.c_iflag & IUTF8, 0u);
    EXPECT_NE(raw.c_cflag & CREAD, 0u);
    EXPECT_EQ(raw.c_cc[VERASE], 0x7F);
}

}  // namespace
}  // namespace mensurator
