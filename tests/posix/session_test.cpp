#include "posix/session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "posix/pty_pair.hpp"
#include "vt/sequences.hpp"

namespace mensurator {
namespace {

using testing::PtyPair;

bool inUsersMode(const termios& settings) {
    return (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) != 0 &&
           (settings.c_lflag & ISIG) != 0 && (settings.c_iflag & ICRNL) != 0;
}

bool inRawMode(const termios& settings) {
    return (settings.c_lflag & (ICANON | ECHO | ISIG)) == 0 && settings.c_cc[VMIN] == 0;
}

HostModes withKitty() {
    return essentialModes() | modesOf({HostMode::KittyKeyboard});
}

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TerminalCapabilities capabilitiesOf(std::string name, bool cursor) {
    TerminalCapabilities capabilities;
    capabilities.terminalName = std::move(name);
    capabilities.canAddressCursor = cursor;
    return capabilities;
}

TEST(TerminalRefusal, OnlyATerminalThatCannotPlaceTheCursorIsRefused) {
    EXPECT_EQ(refusalOf(capabilitiesOf("xterm-256color", true)), std::nullopt);
    EXPECT_EQ(refusalOf(capabilitiesOf("dumb", false)),
              "the terminal \"dumb\" cannot place the cursor (its terminfo entry has no cup, or "
              "there is none)");
    EXPECT_EQ(refusalOf(capabilitiesOf("", false)),
              "TERM is not set; it must name a terminal that can place the cursor");
}

TEST(TerminalRefusal, QuotesTheTerminalNameWithoutItsControlsAndCutsItShort) {
    EXPECT_EQ(refusalOf(capabilitiesOf("x\x1b[2J\x1b]2;PWNED\a\x1b[31m", false)),
              "the terminal \"x\\x1B[2J\\x1B]2;PWNED\\x07\\x1B[31m\" cannot place the cursor "
              "(its terminfo entry has no cup, or there is none)");
    EXPECT_EQ(
        refusalOf(capabilitiesOf(std::string(4096, 'v'), false)),
        "the terminal \"" + std::string(40, 'v') +
            "\"... cannot place the cursor (its terminfo entry has no cup, or there is none)");
}

TEST(HostModes, ThePaletteOnTheLinuxConsoleAndBracketedPasteWhereDeclared) {
    TerminalCapabilities xterm = capabilitiesOf("xterm", true);
    EXPECT_EQ(hostModesFor(xterm, false), essentialModes());
    xterm.bracketedPaste = true;
    EXPECT_EQ(hostModesFor(xterm, false), essentialModes() | modesOf({HostMode::BracketedPaste}));

    TerminalCapabilities linux = capabilitiesOf("linux", true);
    linux.linuxConsole = true;
    EXPECT_EQ(hostModesFor(linux, false), essentialModes() | modesOf({HostMode::PcPalette}));
    EXPECT_EQ(hostModesFor(capabilitiesOf("xterm", true), true),
              essentialModes() | modesOf({HostMode::PcPalette}));  // a VT whatever TERM says
    linux.keepTerminalPalette = true;
    EXPECT_EQ(hostModesFor(linux, false), essentialModes());
}

TEST(TerminalSession, TakesTheTerminalOverAndHandsItBack) {
    PtyPair pty;
    ASSERT_TRUE(inUsersMode(pty.settings()));
    {
        TerminalSession session(pty.terminal(), pty.terminal());
        EXPECT_TRUE(inRawMode(pty.settings()));
        EXPECT_EQ(pty.output(), startSequence(essentialModes()));
        EXPECT_TRUE(session.showing());
    }
    EXPECT_TRUE(inUsersMode(pty.settings()));
    EXPECT_EQ(pty.output(), restoreSequence(essentialModes()));
}

TEST(TerminalSession, RestoresOnlyOnce) {
    PtyPair pty;
    TerminalSession session(pty.terminal(), pty.terminal());
    pty.output();
    session.restore();
    session.restore();
    EXPECT_EQ(pty.output(), restoreSequence(essentialModes()));
    EXPECT_FALSE(session.showing());
}

TEST(TerminalSession, PopsTheKittyFlagsItPushed) {
    PtyPair pty;
    {
        TerminalSession session(pty.terminal(), pty.terminal());
        pty.output();
        session.pushKittyFlags();
        session.pushKittyFlags();
        EXPECT_EQ(pty.output(), KittyPush);
    }
    EXPECT_EQ(pty.output(), restoreSequence(withKitty()));
}

TEST(TerminalSession, AHungUpTerminalEndsTheDrawing) {
    PtyPair pty;
    TerminalSession session(pty.terminal(), pty.terminal());
    pty.closeEmulator();
    EXPECT_THROW(session.send("x"), TerminalGone);
    EXPECT_THROW(session.send("x"), TerminalGone);
    EXPECT_FALSE(session.showing());
}

TEST(TerminalSession, AResizeIsReportedOnceAndWakesThePoll) {
    PtyPair pty(100, 30);
    TerminalSession session(pty.terminal(), pty.terminal());
    EXPECT_FALSE(session.takeResize());
    ::raise(SIGWINCH);
    EXPECT_TRUE(readable(session.wakeFd()));
    session.drainWakeups();
    EXPECT_FALSE(readable(session.wakeFd()));
    EXPECT_TRUE(session.takeResize());
    EXPECT_FALSE(session.takeResize());
    EXPECT_EQ(session.windowSize(), (WindowSize{100, 30}));
}

TEST(TerminalSession, AContinuedProcessSetsTheTerminalUpAgain) {
    PtyPair pty;
    TerminalSession session(pty.terminal(), pty.terminal());
    session.pushKittyFlags();
    pty.output();
    EXPECT_FALSE(session.resumeIfPending());
    ::raise(SIGCONT);
    EXPECT_FALSE(session.showing());
    EXPECT_TRUE(session.resumeIfPending());
    EXPECT_TRUE(session.showing());
    EXPECT_TRUE(inRawMode(pty.settings()));
    // The modes still on are undone first, so the kitty flags end up pushed once.
    EXPECT_EQ(pty.output(), restoreSequence(withKitty()) + startSequence(withKitty()));
    EXPECT_FALSE(session.resumeIfPending());
}

// A read that races a suspend finds the terminal in line mode, where a partial line is not
// input yet: it must come back at once. The user's own descriptor stays blocking, since the
// shell shares it. (The same holds where the terminal cannot be opened anew.)
TEST(TerminalSession, ReadsFromADescriptorThatNeverBlocks) {
    PtyPair pty;
    TerminalSession session(pty.terminal(), pty.terminal());
    EXPECT_EQ(::fcntl(pty.terminal(), F_GETFL) & O_NONBLOCK, 0);
    session.restore();
    pty.type("no line end");
    char byte = 0;
    EXPECT_EQ(session.read(&byte, 1), -1);
    EXPECT_EQ(errno, EAGAIN);
}

TEST(TerminalSession, ModesSwitchedOnLaterAreUndoneWithTheOthers) {
    PtyPair pty;
    {
        TerminalSession session(pty.terminal(), pty.terminal());
        pty.output();
        const HostModes later = modesOf({HostMode::FocusEvents, HostMode::BracketedPaste});
        session.switchOn(later);
        session.switchOn(later);
        EXPECT_EQ(pty.output(), startSequence(later));
    }
    EXPECT_EQ(pty.output(),
              restoreSequence(essentialModes() |
                              modesOf({HostMode::FocusEvents, HostMode::BracketedPaste})));
}

TEST(TerminalSession, LeavesAnIgnoredHangUpIgnored) {
    PtyPair pty;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ::sigaction(SIGHUP, &ignore, &before);
    {
        TerminalSession session(pty.terminal(), pty.terminal());
        struct sigaction during {};
        ::sigaction(SIGHUP, nullptr, &during);
        EXPECT_EQ(during.sa_handler, SIG_IGN);
        ::sigaction(SIGTERM, nullptr, &during);
        EXPECT_NE(during.sa_handler, SIG_DFL);
    }
    struct sigaction after {};
    ::sigaction(SIGTERM, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    ::sigaction(SIGHUP, &before, nullptr);
}

// A signal that ends the program hands the terminal back first, then ends the process with
// that signal's own status.
class EndingSignal : public ::testing::TestWithParam<int> {};

[[noreturn]] void dieOnTerminalBy(int terminal, int sig) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    TerminalSession session(terminal, terminal);
    session.pushKittyFlags();
    ::raise(sig);
    std::_Exit(0);
}

TEST_P(EndingSignal, RestoresTheTerminalAndEndsWithTheSignal) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PtyPair pty;
    const int sig = GetParam();
    EXPECT_EXIT(dieOnTerminalBy(pty.terminal(), sig), ::testing::KilledBySignal(sig), "");
    EXPECT_TRUE(inUsersMode(pty.settings()));
    const std::string written = pty.output();
    EXPECT_EQ(written, startSequence(essentialModes()) + std::string(KittyPush) +
                           restoreSequence(withKitty()));
}

std::string signalName(int sig) {
    const char* name = sigabbrev_np(sig);
    return name != nullptr ? name : "RT" + std::to_string(sig);
}

// Every signal whose default action ends the process (SIGKILL aside, which no handler sees).
INSTANTIATE_TEST_SUITE_P(
    Signals, EndingSignal,
    ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU,
                      SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1,
                      SIGRTMAX, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS),
    [](const ::testing::TestParamInfo<int>& p) { return signalName(p.param); });

// A signal that would hand the terminal back while a frame is being written waits for the
// frame's last byte: the restore never lands inside an escape sequence, and the signal still
// takes effect. The frame is far larger than the pty holds and every part of it is an escape
// sequence, so the write blocks until the test reads it, and a signal sent once the first
// bytes are out arrives in the middle of one.
constexpr std::size_t FrameBytes = 1 << 20;
constexpr auto ChildDeadline = std::chrono::seconds(30);

std::string frameOfEscapes() {
    std::string frame;
    while (frame.size() < FrameBytes) {
        frame += "\x1b[38;5;208m\x1b[48;5;17m\x1b[1;1H#";
    }
    return frame;
}

[[noreturn]] void sendFrameOn(int terminal, const std::string& frame) {
    // A process group of its own under the test's, so that a stop is not discarded.
    ::setpgid(0, 0);
    TerminalSession session(terminal, terminal);
    session.send(frame);
    const bool resumed = session.resumeIfPending();
    session.restore();
    std::_Exit(resumed ? 0 : 1);
}

// Whether the signal is still pending for the process (Linux shows it in /proc): once it is
// not, its handler has run, or is running and holds the next one off.
bool stillPending(pid_t pid, int sig) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const unsigned long long bit = 1ULL << (sig - 1);
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigPnd:", 0) == 0 || line.rfind("ShdPnd:", 0) == 0) {
            if ((std::stoull(line.substr(line.find(':') + 1), nullptr, 16) & bit) != 0) {
                return true;
            }
        }
    }
    return false;
}

// The forked program; one left stopped or running by a failed expectation is killed.
class Child {
  public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (!ended_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // Everything the child writes until it ends or stops; false when it did neither in time.
    bool readUntilEndedOrStopped(PtyPair& pty, std::string& written, int& status) {
        const auto deadline = std::chrono::steady_clock::now() + ChildDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            written += pty.output(std::chrono::milliseconds(10));
            if (::waitpid(pid_, &status, WNOHANG | WUNTRACED) == pid_) {
                ended_ = !WIFSTOPPED(status);
                written += pty.output();
                return true;
            }
        }
        return false;
    }

    // Until the child has ended, reading nothing of what it writes.
    bool waitUntilEnded(int& status) {
        const auto deadline = std::chrono::steady_clock::now() + ChildDeadline;
        while (std::chrono::steady_clock::now() < deadline) {
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    // Sends the signal and waits until it is no longer pending (it never stays so for long,
    // unless the child has stopped).
    void signal(int sig) const {
        ::kill(pid_, sig);
        const auto deadline = std::chrono::steady_clock::now() + ChildDeadline;
        while (stillPending(pid_, sig) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::yield();
        }
    }

  private:
    pid_t pid_;
    bool ended_ = false;
};

struct MidFrameSignals {
    const char* name;
    std::vector<int> signals;  // sent in turn, each once the one before has been taken
    int endsBy;                // the signal the program ends with; 0: it stops, then goes on
};

void PrintTo(const MidFrameSignals& signals, std::ostream* out) {
    *out << signals.name;
}

// A child writing the frame on the pty; once its first bytes are read, the case's signals.
class FrameUnderSignals : public ::testing::TestWithParam<MidFrameSignals> {
  protected:
    void startFrameThenSignal() {
        const pid_t pid = ::fork();
        ASSERT_NE(pid, -1);
        if (pid == 0) {
            sendFrameOn(pty.terminal(), frame);
        }
        child.emplace(pid);
        for (int reads = 0; written.size() <= start.size() && reads < 30; ++reads) {
            written += pty.readSome();
        }
        ASSERT_GT(written.size(), start.size()) << "the frame never began";
        for (const int sig : GetParam().signals) {
            child->signal(sig);
        }
    }

    PtyPair pty;
    const std::string frame = frameOfEscapes();
    const std::string start = startSequence(essentialModes());
    const std::string restore = restoreSequence(essentialModes());
    std::optional<Child> child;
    std::string written;
};

class SignalDuringAFrame : public FrameUnderSignals {};

TEST_P(SignalDuringAFrame, WaitsForTheWholeFrameThenTakesEffect) {
    ASSERT_NO_FATAL_FAILURE(startFrameThenSignal());
    int status = 0;
    ASSERT_TRUE(child->readUntilEndedOrStopped(pty, written, status));

    EXPECT_EQ(written.find(restore), start.size() + frame.size()) << "the restore came mid-frame";
    EXPECT_TRUE(written == start + frame + restore)
        << written.size() << " bytes written, not " << (start + frame + restore).size();
    if (GetParam().endsBy != 0) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().endsBy)
            << "status " << status;
        return;
    }
    ASSERT_TRUE(WIFSTOPPED(status) && WSTOPSIG(status) == SIGTSTP) << "status " << status;
    child->signal(SIGCONT);
    written.clear();
    ASSERT_TRUE(child->readUntilEndedOrStopped(pty, written, status));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "no resume after the stop";
    EXPECT_EQ(written, start + restore);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalDuringAFrame,
    ::testing::Values(MidFrameSignals{"Termination", {SIGTERM}, SIGTERM},
                      MidFrameSignals{"Suspend", {SIGTSTP}, 0},
                      MidFrameSignals{"SuspendThenTerminationEnds", {SIGTSTP, SIGTERM}, SIGTERM},
                      MidFrameSignals{"TerminationThenSuspendEnds", {SIGTERM, SIGTSTP}, SIGTERM}),
    [](const ::testing::TestParamInfo<MidFrameSignals>& p) { return std::string(p.param.name); });

// A terminal that has stopped reading (a stalled link, a frozen emulator) in the middle of a
// frame: an ending signal still ends the program, the rest of the frame dropped once the
// terminal has taken nothing for a while; the restore follows a CAN that ends whatever
// sequence the terminal was left in, the user's settings are back, and the descriptor the
// shell shares is as blocking as before.
class SignalWhileTheTerminalDoesNotRead : public FrameUnderSignals {};

TEST_P(SignalWhileTheTerminalDoesNotRead, EndsTheProgramWithTheTerminalRestored) {
    ASSERT_NO_FATAL_FAILURE(startFrameThenSignal());
    // Not a word is read until the program has ended.
    int status = 0;
    ASSERT_TRUE(child->waitUntilEnded(status)) << "the program did not end";
    written += pty.output();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == GetParam().endsBy)
        << "status " << status;
    EXPECT_LT(written.size(), start.size() + frame.size()) << "the whole frame was written";
    EXPECT_TRUE(written.ends_with("\x18" + restore)) << "no restore after a CAN at the end";
    EXPECT_TRUE(inUsersMode(pty.settings()));
    EXPECT_EQ(::fcntl(pty.terminal(), F_GETFL) & O_NONBLOCK, 0) << "left non-blocking";
}

INSTANTIATE_TEST_SUITE_P(
    Signals, SignalWhileTheTerminalDoesNotRead,
    ::testing::Values(MidFrameSignals{"Termination", {SIGTERM}, SIGTERM},
                      MidFrameSignals{"HangUp", {SIGHUP}, SIGHUP},
                      MidFrameSignals{"Interrupt", {SIGINT}, SIGINT},
                      MidFrameSignals{"User1", {SIGUSR1}, SIGUSR1},
                      MidFrameSignals{"SuspendThenTermination", {SIGTSTP, SIGTERM}, SIGTERM},
                      MidFrameSignals{"TerminationThenSuspend", {SIGTERM, SIGTSTP}, SIGTERM}),
    [](const ::testing::TestParamInfo<MidFrameSignals>& p) { return std::string(p.param.name); });

[[noreturn]] void terminateOnTerminal(int terminal) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    TerminalSession session(terminal, terminal);
    std::terminate();
}

TEST(TerminalSession, AnUncaughtExceptionRestoresTheTerminalToo) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PtyPair pty;
    EXPECT_EXIT(terminateOnTerminal(pty.terminal()), ::testing::KilledBySignal(SIGABRT), "");
    EXPECT_TRUE(inUsersMode(pty.settings()));
    EXPECT_EQ(pty.output(), startSequence(essentialModes()) + restoreSequence(essentialModes()));
}

// The C++ runtime's own handler says what was thrown, on standard error: on the terminal
// given back, after the restore, so the message is readable and nothing of it lands in the
// program's screen or modes.
[[noreturn]] void throwUncaughtOnTerminal(int terminal) {
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::dup2(terminal, STDERR_FILENO);
    TerminalSession session(terminal, terminal);
    // Ended while an exception is in hand, as when one leaves a noexcept function: the
    // runtime's handler names it.
    try {
        throw std::runtime_error("uncaught here");
    } catch (const std::exception&) {
        std::terminate();
    }
}

TEST(TerminalSession, TheRuntimesMessageOfAnUncaughtExceptionComesAfterTheRestore) {
    GTEST_FLAG_SET(death_test_style, "fast");
    PtyPair pty;
    EXPECT_EXIT(throwUncaughtOnTerminal(pty.terminal()), ::testing::KilledBySignal(SIGABRT), "");
    const std::string output = pty.output();
    const std::string restored =
        startSequence(essentialModes()) + restoreSequence(essentialModes());
    EXPECT_TRUE(output.starts_with(restored)) << ::testing::PrintToString(output);
    EXPECT_NE(output.find("uncaught here", restored.size()), std::string::npos)
        << "the runtime's message: " << ::testing::PrintToString(output);
}

}  // namespace
}  // namespace mensurator
