#include "posix/keyboard.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "posix/pty_pair.hpp"
#include "vt/sequences.hpp"

namespace mensurator {
namespace {

using testing::PtyPair;
using namespace std::chrono_literals;

constexpr std::string_view XtermAttributes = "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c";

struct KeyboardOnPty {
    explicit KeyboardOnPty(int columns = 80, int rows = 25, bool negotiating = false)
        : pty(columns, rows),
          keyboard(session, display, Charset::Utf8, TerminalNegotiation(negotiating)) {
        pty.output();
    }
    PtyPair pty;
    TerminalSession session{pty.terminal(), pty.terminal()};
    TextScreen screen;
    TerminalDisplay display{session, screen, idle::Clock::now()};
    TerminalKeyboard keyboard;

    KeyPress pollUntilKey(int polls = 200) {
        for (int i = 0; i < polls; ++i) {
            if (KeyPress key = keyboard.pollKey(); !key.empty()) {
                return key;
            }
        }
        return {};
    }

    // Polls until everything typed so far has been read and taken: a marker key typed after
    // it comes back, and nothing before it did.
    void settle() {
        pty.type("#");
        EXPECT_EQ(pollUntilKey(), "#");
    }
};

// A terminal whose terminfo entry says it answers the device-attributes request.
struct NegotiatingKeyboard : KeyboardOnPty {
    NegotiatingKeyboard() : KeyboardOnPty(80, 25, true) {}
};

TEST(TerminalKeyboard, DrawsFirstAndAsksAlongside) {
    NegotiatingKeyboard k;
    EXPECT_EQ(k.keyboard.pollKey(), "");
    const std::string out = k.pty.output();
    EXPECT_NE(out.find(clearWindow(25)), std::string::npos);
    EXPECT_EQ(out.substr(out.size() - 3), "\x1b[c");
    // A terminal that never answers holds nothing up.
    k.pty.type("x");
    EXPECT_EQ(k.pollUntilKey(), "x");
}

TEST(TerminalKeyboard, AsksAVt100ClassTerminalNothingMore) {
    NegotiatingKeyboard k;
    k.keyboard.pollKey();
    k.pty.output();
    k.pty.type("\x1b[?6c");  // st, the Linux console
    k.settle();
    EXPECT_EQ(k.pty.output(), "");
    EXPECT_EQ(k.session.modes(), essentialModes());
}

TEST(TerminalKeyboard, SwitchesOnWhatTheTerminalSaysItHas) {
    NegotiatingKeyboard k;
    k.keyboard.pollKey();
    k.pty.output();
    k.pty.type(XtermAttributes);
    k.settle();
    EXPECT_EQ(k.pty.output(), modeProbes());
    k.pty.type("\x1b[?0u\x1b[?2026;2$y\x1b[?1036;0$y\x1b[?2004;4$y\x1b[?1004;1$y");
    k.pty.type(XtermAttributes);
    k.settle();
    EXPECT_TRUE(k.session.kittyPushed());
    EXPECT_TRUE(k.session.isOn(HostMode::SynchronizedOutput));
    EXPECT_TRUE(k.session.isOn(HostMode::FocusEvents));
    EXPECT_FALSE(k.session.isOn(HostMode::MetaSendsEscape));  // unknown to it
    EXPECT_FALSE(k.session.isOn(HostMode::BracketedPaste));   // permanently off there
    const std::string out = k.pty.output();
    EXPECT_NE(out.find(KittyPush), std::string::npos);
    EXPECT_NE(out.find("\x1b[?1004h"), std::string::npos);

    EXPECT_FALSE(k.keyboard.isAltHeld());
    k.pty.type("\x1b[57443;3u");  // left Alt goes down
    k.settle();
    EXPECT_TRUE(k.keyboard.isAltHeld());
    k.pty.type("\x1b[57443;1:3u");
    k.settle();
    EXPECT_FALSE(k.keyboard.isAltHeld());
}

TEST(TerminalKeyboard, KeepsKeysTypedAmongTheAnswers) {
    NegotiatingKeyboard k;
    k.keyboard.pollKey();
    k.pty.type("\x1b[B");
    k.pty.type(XtermAttributes);
    EXPECT_EQ(k.pollUntilKey(), extendedKey(scan::Down));
}

TEST(TerminalKeyboard, CtrlLRepaintsTheWholeScreenAndIsNoKey) {
    KeyboardOnPty k;
    k.screen.putText("Hello");
    k.keyboard.pollKey();
    k.pty.output();
    k.pty.type(
        "\x0c"
        "z");
    EXPECT_EQ(k.pollUntilKey(), "z");
    k.keyboard.pollKey();
    const std::string repaint = k.pty.output();
    EXPECT_EQ(repaint.rfind(clearWindow(25), 0), 0u);
    EXPECT_NE(repaint.find("Hello"), std::string::npos);
}

TEST(TerminalKeyboard, KeysGoNowhereWhileTheTooSmallNoticeIsUp) {
    KeyboardOnPty k(79, 25);
    k.pty.type("\x1bOP\x1b\x1bq7");  // F1, Esc, Alt+Q, 7: none may act unseen
    // The window grows while the keyboard sleeps, long after those keys were taken.
    std::thread user([&] {
        std::this_thread::sleep_for(200ms);
        k.pty.resize(80, 25);
        ::raise(SIGWINCH);
        std::this_thread::sleep_for(50ms);
        k.pty.type("x");
    });
    EXPECT_EQ(k.pollUntilKey(), "x");
    user.join();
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
    // The sleeping poll reads it, then sleeps on until its timeout makes it a key.
    EXPECT_EQ(k.pollUntilKey(), "\x1b");
}

TEST(TerminalKeyboard, AnIdleProgramSleepsInThePollUntilAKeyArrives) {
    KeyboardOnPty k;
    for (int i = 0; i < idle::EmptyPollsBeforeWaiting; ++i) {
        ASSERT_EQ(k.keyboard.pollKey(), "");
    }
    std::thread typist([&] {
        std::this_thread::sleep_for(50ms);
        k.pty.type("x");
    });
    // Without the sleep this poll would come back empty long before the key is typed.
    EXPECT_EQ(k.keyboard.pollKey(), "x");
    typist.join();
}

TEST(TerminalKeyboard, AFlushTakesOnlyWhatWaitsAndNeverSleeps) {
    KeyboardOnPty k;
    k.pty.type("ab");
    EXPECT_EQ(k.pollUntilKey(), "a");
    std::thread typist([&] {
        std::this_thread::sleep_for(50ms);
        k.pty.type("c");
    });
    EXPECT_EQ(k.keyboard.takeWaitingKey(), "b");
    // A flush's polls: one that slept would take the key typed after the flush and lose it.
    for (int poll = 0; poll < 14; ++poll) {
        EXPECT_EQ(k.keyboard.takeWaitingKey(), "");
    }
    EXPECT_EQ(k.pollUntilKey(), "c");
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
    EXPECT_EQ(jobControlSignalOf(extendedKey(3)), std::nullopt);
    EXPECT_EQ(jobControlSignalOf(""), std::nullopt);
}

}  // namespace
}  // namespace mensurator
