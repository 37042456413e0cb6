#include "posix/display.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "posix/pty_pair.hpp"
#include "vt/sequences.hpp"

namespace mensurator {
namespace {

using testing::PtyPair;

const idle::Clock::time_point T0{std::chrono::seconds(1000)};

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

struct DisplayOnPty {
    explicit DisplayOnPty(int columns = 80, int rows = 25) : pty(columns, rows) { pty.output(); }
    PtyPair pty;
    TerminalSession session{pty.terminal(), pty.terminal()};
    TextScreen screen;
    TerminalDisplay display{session, screen, T0};
};

TEST(TerminalDisplay, FirstFrameClearsTheWindowAndPaintsTheScreen) {
    DisplayOnPty d;
    d.pty.output();
    d.screen.moveCursor(3, 10);
    d.screen.putText("Hello");
    d.display.present(T0);
    const std::string frame = d.pty.output();
    EXPECT_EQ(frame.rfind(clearWindow(25), 0), 0u);
    EXPECT_TRUE(contains(frame, "Hello"));
}

TEST(TerminalDisplay, SendsNothingWhenNothingChanged) {
    DisplayOnPty d;
    d.display.present(T0);
    d.pty.output();
    d.display.present(T0 + std::chrono::milliseconds(1));
    d.display.present(T0 + 5 * idle::BlinkHalfPeriod);  // no blinking cells: the phase is moot
    EXPECT_EQ(d.pty.output(), "");
}

TEST(TerminalDisplay, SendsOnlyTheChangeAfterwards) {
    DisplayOnPty d;
    d.display.present(T0);
    d.pty.output();
    d.screen.moveCursor(5, 5);
    d.screen.putText("X");
    d.display.present(T0);
    const std::string change = d.pty.output();
    EXPECT_TRUE(contains(change, "X"));
    EXPECT_LT(change.size(), 40u);
}

TEST(TerminalDisplay, SoundsEachNewBell) {
    DisplayOnPty d;
    d.display.present(T0);
    d.pty.output();
    d.screen.putText("\a\a");
    d.display.present(T0);
    EXPECT_EQ(d.pty.output(), "\a\a");
    d.display.present(T0);
    EXPECT_EQ(d.pty.output(), "");
}

TEST(TerminalDisplay, BlinksOnlyWhileBlinkingCellsAreShown) {
    DisplayOnPty d;
    EXPECT_EQ(d.display.nextBlinkToggle(T0), std::nullopt);
    d.screen.setColours(16 + 14, 1);
    d.screen.putText("*");
    d.display.present(T0);
    EXPECT_EQ(d.display.nextBlinkToggle(T0), T0 + idle::BlinkHalfPeriod);
    d.pty.output();
    d.display.present(T0 + idle::BlinkHalfPeriod);
    EXPECT_FALSE(contains(d.pty.output(), "*"));  // the off phase shows a blank
    d.display.present(T0 + 2 * idle::BlinkHalfPeriod);
    EXPECT_TRUE(contains(d.pty.output(), "*"));
}

TEST(TerminalDisplay, ABlinkingCellWrittenAfterQuietPhaseTurnsStartsInThePhaseOfTheMoment) {
    DisplayOnPty d;
    d.display.present(T0);
    d.display.present(T0 + idle::BlinkHalfPeriod);  // nothing blinks yet: nothing to show
    d.pty.output();
    d.screen.setColours(16 + 14, 1);
    d.screen.putText("*");
    d.display.present(T0 + idle::BlinkHalfPeriod);
    EXPECT_FALSE(contains(d.pty.output(), "*"));
    d.display.present(T0 + 2 * idle::BlinkHalfPeriod);
    EXPECT_TRUE(contains(d.pty.output(), "*"));
}

TEST(TerminalDisplay, ShowsTheNoticeWhileTooSmallAndTheScreenOnceItFits) {
    DisplayOnPty d(60, 20);
    d.screen.putText("Hello");
    d.display.present(T0);
    EXPECT_EQ(d.pty.output(), tooSmallNotice({60, 20}));
    d.screen.putText(" again");
    d.display.present(T0);
    EXPECT_EQ(d.pty.output(), "");  // the program goes on; the notice stays

    d.pty.resize(80, 25);
    ::raise(SIGWINCH);
    d.display.present(T0);
    const std::string repaint = d.pty.output();
    EXPECT_EQ(repaint.rfind(clearWindow(25), 0), 0u);
    EXPECT_TRUE(contains(repaint, "Hello again"));
}

TEST(TerminalDisplay, RepaintsEverythingAfterAResize) {
    DisplayOnPty d(100, 30);
    d.screen.putText("Hello");
    d.display.present(T0);
    d.pty.output();
    d.pty.resize(120, 40);
    ::raise(SIGWINCH);
    d.display.present(T0);
    const std::string repaint = d.pty.output();
    EXPECT_EQ(repaint.rfind(clearWindow(40), 0), 0u);
    EXPECT_TRUE(contains(repaint, "Hello"));
}

// A terminal with bce, ECH and EL, as xterm and rxvt-unicode are.
RenderOptions erasingTerminal() {
    RenderOptions options;
    options.backColourErase = true;
    options.eraseCharacters = true;
    options.eraseToLineEnd = true;
    return options;
}

void paintBlueWithGreyBar(TextScreen& screen) {
    screen.setColours(7, 1);
    screen.clearScreen();
    screen.moveCursor(1, 1);
    screen.setColours(0, 7);
    screen.putText(std::string(80, ' '));
}

// The window's width decides whether a row's last blanks may be erased to the line's end:
// only at exactly 80 columns, where that end is the screen's. A resize decides again, and
// a frame sent for the old width is cleared away with the whole window before the repaint.
TEST(TerminalDisplay, ErasesToTheLineEndOnlyInAWindowOfEightyColumns) {
    PtyPair pty(80, 25);
    pty.output();
    TerminalSession session{pty.terminal(), pty.terminal()};
    TextScreen screen;
    TerminalDisplay display{session, screen, T0, erasingTerminal()};
    paintBlueWithGreyBar(screen);
    display.present(T0);
    EXPECT_TRUE(contains(pty.output(), "\x1b[K"));

    pty.resize(100, 30);
    ::raise(SIGWINCH);
    screen.moveCursor(2, 1);
    screen.setColours(7, 1);
    screen.putText(std::string(80, ' '));
    display.present(T0);
    const std::string repaint = pty.output();
    ASSERT_EQ(repaint.rfind(clearWindow(30), 0), 0u);
    EXPECT_FALSE(contains(repaint, "\x1b[K"));

    pty.resize(80, 25);
    ::raise(SIGWINCH);
    display.present(T0);
    EXPECT_TRUE(contains(pty.output(), "\x1b[K"));
}

TEST(TerminalDisplay, LeavesTheCursorWhereTheProgramWroteLast) {
    DisplayOnPty d;
    d.screen.moveCursor(3, 1);
    d.screen.putText(std::string(80, '='));  // the cursor now stands in column 81
    d.display.presentFinal(T0);
    const std::string out = d.pty.output();
    EXPECT_EQ(out.substr(out.size() - cursorTo(3, 80).size()), cursorTo(3, 80));
}

TEST(TerminalDisplay, LeavesAnEmptyWindowRatherThanTheNoticeAtTheEnd) {
    DisplayOnPty d(60, 20);
    d.display.present(T0);
    d.pty.output();
    d.display.presentFinal(T0);
    EXPECT_EQ(d.pty.output(), clearWindow(20));
}

TEST(TerminalDisplay, DrawsNothingWhileTheTerminalIsHandedBack) {
    DisplayOnPty d;
    d.display.present(T0);
    d.session.restore();
    d.pty.output();
    d.screen.putText("later\a");
    d.display.present(T0);
    EXPECT_EQ(d.pty.output(), "");
}

// A bell answers a key; one that sounds after fg answers nothing the user just did, so the
// bells rung while the terminal was the shell's are dropped, and later ones ring as usual.
TEST(TerminalDisplay, DropsTheBellsRungWhileSuspendedAndRingsLaterOnes) {
    DisplayOnPty d;
    d.display.present(T0);
    d.session.restore();
    d.screen.putText("\a\a");
    d.display.present(T0);
    ::raise(SIGCONT);
    d.pty.output();
    d.display.present(T0);
    const std::string resumed = d.pty.output();
    EXPECT_EQ(resumed.rfind(startSequence(essentialModes()), 0), 0u);
    EXPECT_EQ(resumed.find('\a'), std::string::npos);
    d.screen.putText("\a");
    d.display.present(T0);
    EXPECT_EQ(d.pty.output(), "\a");
}

}  // namespace
}  // namespace mensurator
