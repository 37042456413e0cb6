/*
 * Runs a TerminalKeyboard against a real pseudo-terminal: a test types bytes on the emulator's
 * side and checks the keys, the Alt state or the bytes written back. KeyboardOnPty joins the pty,
 * session, display and keyboard, and negotiate() or pollKey() then reads what was typed. Several
 * tests depend on elapsed time, either for a timeout to pass or for a second thread to type while
 * a poll sleeps.
 */
#include "terminal/terminal_keyboard.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "terminal/pty_pair.hpp"
#include "terminal/terminal_sequences.hpp"

namespace mensurator {
namespace {

using testing::PtyPair;
using namespace std::chrono_literals;

constexpr std::string_view XtermAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

struct KeyboardOnPty {
    // The members are complete before this body runs, so it discards what they wrote during
    // construction and later output() checks see only what negotiate() sent. Session, display and
    // keyboard refer to members declared above them, so the order must stay.
    KeyboardOnPty() { pty.output(); }
    PtyPair pty;
    TerminalSession session{pty.terminal(), pty.terminal()};
    TextScreen screen;
    TerminalDisplay display{session, screen, idle::Clock::now()};
    TerminalKeyboard keyboard{session, display};

    // A poll may come back empty before a key is complete, so this retries a limited number of
    // times and returns an empty key if none came. Modifier events give no key; for those the
    // calls only get the bytes read.
    KeyPress pollUntilKey(int polls = 200) {
        for (int i = 0; i < polls; ++i) {
            if (KeyPress key = keyboard.pollKey(); !key.empty()) {
                return key;
            }
        }
        return {};
    }
};

TEST(TerminalKeyboard, AsksTheTerminalAndStopsWaitingAtItsAnswer) {
    KeyboardOnPty k;
    k.pty.type(XtermAttributes);
    k.keyboard.negotiate();
    EXPECT_EQ(k.pty.output(), TerminalQueries);
    EXPECT_FALSE(k.session.kittyPushed());
}

TEST(TerminalKeyboard, PushesTheKittyFlagsOnlyAfterTheTerminalSaidItHasThem) {
    KeyboardOnPty k;
    // Flags of 0 still count as support. This reply has to precede the device attributes, which
    // end the wait.
    k.pty.type("\x1b[?0u\x1b[?62;22c");
    k.keyboard.negotiate();
    EXPECT_EQ(k.pty.output(), std::string(TerminalQueries) + std::string(KittyPush));
    EXPECT_TRUE(k.session.kittyPushed());

    EXPECT_FALSE(k.keyboard.isAltHeld());
    k.pty.type("\x1b[57443;3u");  // left Alt goes down
    k.pollUntilKey(3);
    EXPECT_TRUE(k.keyboard.isAltHeld());
    k.pty.type("\x1b[57443;1:3u");
    k.pollUntilKey(3);
    EXPECT_FALSE(k.keyboard.isAltHeld());
}

TEST(TerminalKeyboard, KeepsKeysTypedWhileWaitingForTheAnswer) {
    KeyboardOnPty k;
    k.pty.type("\x1b[B");
    k.pty.type(XtermAttributes);
    k.keyboard.negotiate();
    EXPECT_EQ(k.keyboard.pollKey(), extendedKey(scan::Down));
}

TEST(TerminalKeyboard, GivesUpWaitingForATerminalThatDoesNotAnswer) {
    KeyboardOnPty k;
    const auto start = idle::Clock::now();
    k.keyboard.negotiate();
    EXPECT_GE(idle::Clock::now() - start, TerminalKeyboard::QueryReplyWait);
    EXPECT_FALSE(k.session.kittyPushed());
}

TEST(TerminalKeyboard, TurnsTerminalBytesIntoPcKeys) {
    KeyboardOnPty k;
    k.pty.type(
        "\x1b[A"
        "5\r");
    EXPECT_EQ(k.pollUntilKey(), extendedKey(scan::Up));
    EXPECT_EQ(k.pollUntilKey(), "5");
    EXPECT_EQ(k.pollUntilKey(), "\r");
    EXPECT_EQ(k.keyboard.pollKey(), "");
}

TEST(TerminalKeyboard, ALoneEscIsTheEscKeyOnceItsTimeoutPassed) {
    KeyboardOnPty k;
    k.pty.type("\x1b");
    // This poll has to come before the sleep: it reads the ESC, and the timeout counts from there.
    EXPECT_EQ(k.keyboard.pollKey(), "");
    std::this_thread::sleep_for(KeyDecoder::EscTimeout + 5ms);
    EXPECT_EQ(k.keyboard.pollKey(), "\x1b");
}

TEST(TerminalKeyboard, AnIdleProgramSleepsInThePollUntilAKeyArrives) {
    KeyboardOnPty k;
    // Uses up the empty polls that return at once, so that the next one waits.
    for (int i = 0; i < idle::EmptyPollsBeforeWaiting; ++i) {
        ASSERT_EQ(k.keyboard.pollKey(), "");
    }
    std::thread typist([&] {
        std::this_thread::sleep_for(50ms);
        k.pty.type("x");
    });
    // Without the sleep this poll would come back empty long before the key is typed.
    EXPECT_EQ(k.keyboard.pollKey(), "x");
    // The thread uses k by reference, so it must finish before k is destroyed.
    typist.join();
}

TEST(TerminalKeyboard, ASignalWakesASleepingPoll) {
    KeyboardOnPty k;
    for (int i = 0; i < idle::EmptyPollsBeforeWaiting; ++i) {
        k.keyboard.pollKey();
    }
    // Should the poll sleep through the signal, this key ends the sleep and fails the test.
    std::thread typist([&] {
        std::this_thread::sleep_for(200ms);
        k.pty.type("y");
    });
    ::raise(SIGWINCH);
    // raise() has returned by now, so the signal came before this poll began and must still be
    // noticed.
    EXPECT_EQ(k.keyboard.pollKey(), "");
    typist.join();
}

TEST(TerminalKeyboard, AHangUpEndsTheProgram) {
    KeyboardOnPty k;
    k.pty.closeEmulator();
    EXPECT_THROW(k.pollUntilKey(), TerminalGone);
}

TEST(TerminalKeyboard, WithoutAVirtualConsoleOrKittyAltCannotBeSeen) {
    KeyboardOnPty k;
    k.pty.type("\x1bl");  // Alt+L as an ESC prefix is a key, not a held Alt
    EXPECT_EQ(k.pollUntilKey(), extendedKey(38));
    EXPECT_FALSE(k.keyboard.isAltHeld());
}

TEST(JobControlKeys, AreTheSignalsTheTerminalWouldHaveSent) {
    EXPECT_EQ(jobControlSignalOf("\x03"), SIGINT);
    EXPECT_EQ(jobControlSignalOf("\x1a"), SIGTSTP);
    EXPECT_EQ(jobControlSignalOf("\x1c"), SIGQUIT);
    EXPECT_EQ(jobControlSignalOf("c"), std::nullopt);
    // The second byte is 3 here, so the whole key has to be compared, not just that byte.
    EXPECT_EQ(jobControlSignalOf(extendedKey(3)), std::nullopt);
    EXPECT_EQ(jobControlSignalOf(""), std::nullopt);
}

}  // namespace
}  // namespace mensurator
