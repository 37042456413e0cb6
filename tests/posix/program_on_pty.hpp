#pragma once

// The real program on a pseudo-terminal of 80x25, for the host's end-to-end tests in C++: the
// test plays the terminal emulator (it answers the program's requests as a chosen terminal
// would) and, where asked, a job-control shell above the program.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mensurator::testing {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view DeviceAttributesRequest = "\x1b[c";
// An xterm-like terminal that knows every optional mode and the kitty keyboard protocol, so
// that every mode the host can set is set and must be undone.
constexpr std::string_view XtermIdentity = "\x1b[?64;1;2c";
// The Linux console: a VT102, asked nothing more.
constexpr std::string_view LinuxConsoleIdentity = "\x1b[?6c";

inline std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

inline bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// A UTF-8 locale whatever the caller's, as the end-to-end tests have: under a C locale the
// program draws boxes with the line-drawing set, whose shifts may fall inside the words that
// the tests wait for.
[[noreturn]] inline void execProgram(const char* term) {
    setenv("TERM", term, 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    execl(MENSURATOR_BINARY, MENSURATOR_BINARY, static_cast<char*>(nullptr));
    _exit(127);
}

// A shell with job control reduced to its core: the program runs as a job of its own in the
// foreground, and each time it stops the shell takes the terminal and, like a user typing fg
// at once, gives it back and continues the job. Ends with the program's status.
[[noreturn]] inline void runUnderJobControl(int terminal, const char* term) {
    for (int sig : {SIGTSTP, SIGTTOU, SIGTTIN, SIGINT, SIGQUIT}) {
        signal(sig, SIG_IGN);
    }
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        tcsetpgrp(terminal, getpgrp());
        for (int sig : {SIGTSTP, SIGTTOU, SIGTTIN, SIGINT, SIGQUIT}) {
            signal(sig, SIG_DFL);
        }
        execProgram(term);
    }
    setpgid(job, job);
    tcsetpgrp(terminal, job);
    for (;;) {
        int status = 0;
        if (waitpid(job, &status, WUNTRACED) < 0) {
            _exit(126);
        }
        if (WIFSTOPPED(status)) {
            tcsetpgrp(terminal, getpgrp());
            tcsetpgrp(terminal, job);
            kill(-job, SIGCONT);
            continue;
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    }
}

// A pseudo-terminal of 80x25 and the process a test starts on it, which is killed and reaped
// at the end unless it has ended by then.
class PtyChild {
  public:
    PtyChild() {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        if (openpty(&emulator_, &terminal_, nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("openpty failed");
        }
        // A Ctrl+Z that the terminal driver turns into a signal (the program has handed the
        // terminal back, line mode is on) makes it throw away all output the emulator has not
        // read yet, the program's restore sequence among it. The user's settings here keep the
        // output (stty noflsh), so what is counted is what the program sent.
        tcgetattr(terminal_, &before_);
        before_.c_lflag |= NOFLSH;
        tcsetattr(terminal_, TCSANOW, &before_);
    }
    ~PtyChild() {
        if (pid_ > 0 && !reaped_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(emulator_);
        close(terminal_);
    }
    PtyChild(const PtyChild&) = delete;
    PtyChild& operator=(const PtyChild&) = delete;

    // Forks a child that runs `run` (which never returns) in a session of its own, with the
    // terminal as its controlling one and as its standard streams; the emulator side is then
    // read without waiting.
    template <typename Run>
    void start(Run run) {
        pid_ = fork();
        if (pid_ == 0) {
            close(emulator_);
            setsid();
            ioctl(terminal_, TIOCSCTTY, 0);
            for (int fd = 0; fd <= 2; ++fd) {
                dup2(terminal_, fd);
            }
            if (terminal_ > 2) {
                close(terminal_);
            }
            run();
        }
        fcntl(emulator_, F_SETFL, fcntl(emulator_, F_GETFL) | O_NONBLOCK);
    }

    // Whether the child has ended (reaped now if it has just done so).
    bool ended() {
        if (!reaped_) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                reaped_ = true;
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return reaped_;
    }
    // Whether the child was found ended, without looking again.
    bool reaped() const { return reaped_; }
    // The exit status, or 128 + the signal; -1 until the child has ended.
    int status() const { return status_; }

    // Whether the terminal's settings are those the test gave it.
    bool settingsRestored() const {
        termios after{};
        tcgetattr(terminal_, &after);
        return sameSettings(before_, after);
    }

    int emulator() const { return emulator_; }
    pid_t pid() const { return pid_; }

  private:
    int emulator_ = -1;
    int terminal_ = -1;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int status_ = -1;
    termios before_{};
};

enum class Parent { None, JobControl };

struct RaceOutcome {
    int status = -1;
    bool ended = false;
    std::chrono::milliseconds escToExit{};
    std::string output;
    bool settingsRestored = false;
};

class ProgramOnPty {
  public:
    explicit ProgramOnPty(Parent parent, std::string term = "xterm-256color",
                          std::string_view identity = XtermIdentity)
        : term_(std::move(term)), identity_(identity) {
        pty_.start([&] {
            if (parent == Parent::JobControl) {
                runUnderJobControl(STDIN_FILENO, term_.c_str());
            }
            execProgram(term_.c_str());
        });
    }
    ProgramOnPty(const ProgramOnPty&) = delete;
    ProgramOnPty& operator=(const ProgramOnPty&) = delete;

    // Reads what the program wrote, answering its requests as the terminal above would.
    void drain() {
        char buffer[65536];
        for (;;) {
            const ssize_t got = read(pty_.emulator(), buffer, sizeof buffer);
            if (got <= 0) {
                return;
            }
            output_.append(buffer, static_cast<std::size_t>(got));
            answer();
        }
    }

    bool waitFor(std::string_view text, std::chrono::milliseconds limit) {
        const auto giveUp = Clock::now() + limit;
        while (output_.find(text) == std::string::npos && Clock::now() < giveUp) {
            pollfd fd{pty_.emulator(), POLLIN, 0};
            poll(&fd, 1, 10);
            drain();
        }
        return output_.find(text) != std::string::npos;
    }

    void type(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t put = write(pty_.emulator(), bytes.data(), bytes.size());
            if (put > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(put));
                continue;
            }
            pollfd fd{pty_.emulator(), POLLIN | POLLOUT, 0};
            poll(&fd, 1, 10);
            drain();
        }
        drain();
    }

    const std::string& output() const { return output_; }
    pid_t pid() const { return pty_.pid(); }

    RaceOutcome endWithEsc(std::chrono::milliseconds limit) {
        type("\x1b");
        return waitForEnd(limit);
    }

    // Until the program (or the shell above it) has ended, or the limit has passed.
    RaceOutcome waitForEnd(std::chrono::milliseconds limit) {
        RaceOutcome outcome;
        const auto pressed = Clock::now();
        while (Clock::now() - pressed < limit) {
            if (pty_.ended()) {
                outcome.ended = true;
                outcome.status = pty_.status();
                break;
            }
            pollfd fd{pty_.emulator(), POLLIN, 0};
            poll(&fd, 1, 5);
            drain();
        }
        outcome.escToExit =
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - pressed);
        drain();
        outcome.settingsRestored = pty_.settingsRestored();
        outcome.output = output_;
        return outcome;
    }

  private:
    // Each request once, in the order sent: the device attributes with the identity; where the
    // identity is the xterm-like one, the kitty flags (none pushed) and every DEC mode as known.
    void answer() {
        const bool knowsEverything = identity_ == XtermIdentity;
        for (;;) {
            const auto at = output_.find("\x1b[", answered_);
            if (at == std::string::npos) {
                return;
            }
            // Parameters and intermediates (0x20-0x3F), then the final byte.
            auto end = at + 2;
            while (end < output_.size() && output_[end] >= 0x20 && output_[end] <= 0x3F) {
                ++end;
            }
            if (end >= output_.size()) {
                return;  // the rest of it is still on its way
            }
            const std::string request = output_.substr(at, end + 1 - at);
            answered_ = end + 1;
            if (request == DeviceAttributesRequest) {
                type(identity_);
            } else if (knowsEverything && request == "\x1b[?u") {
                type("\x1b[?0u");
            } else if (knowsEverything && request.starts_with("\x1b[?") &&
                       request.ends_with("$p")) {
                type(request.substr(0, request.size() - 2) + ";2$y");
            }
        }
    }

    std::string term_;
    std::string_view identity_;
    PtyChild pty_;
    std::size_t answered_ = 0;
    std::string output_;
};

}  // namespace mensurator::testing
