// Soak: the real program on a pseudo-terminal, run after run, under random keys, broken
// escape sequences, pastes, Ctrl+Z bursts and resizes, started either straight under the
// terminal (no job-control parent: its stops are discarded) or under a small job-control
// shell that resumes it after every stop. Each run ends with Esc, Ctrl+C or Ctrl+\, and must
// then have: the status that ending gives, the terminal settings it found, every mode it
// switched back (each save restored, each push popped), and a resident size that did not
// grow beyond the limit. Under the shell the same holds at every stop.
//
// pty_soak PROGRAM [--seconds S] [--run-seconds S] [--seed N] [--parent shell|none|both]
//                  [--no-suspend-without-parent] [--rss-growth-kb K (negative: unchecked)]
// The program runs in the current directory (where its data.dat is).

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "mode_ledger.hpp"

namespace mensurator::soak {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

enum class Parent { None, Shell };
enum class Ending { Esc, CtrlC, CtrlBackslash };

struct Options {
    std::string program;
    double seconds = 30;
    double runSeconds = 5;
    unsigned seed = 1;
    std::vector<Parent> parents{Parent::None, Parent::Shell};
    bool suspendWithoutParent = true;
    long rssGrowthKb = 2048;
};

struct RunResult {
    std::string failure;  // empty when the run passed
    long rssStartKb = 0;
    long rssEndKb = 0;
    long bytesSent = 0;
    int resizes = 0;
    int stops = 0;
};

// --- the program's side: started straight under the terminal, or under a shell ----------

[[noreturn]] void execProgram(const std::string& program) {
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    std::_Exit(127);
}

bool sameSettings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// What a job-control shell does for a foreground job: a process group of its own that owns
// the terminal; when the job stops, the terminal back to the shell, and a moment later to the
// job again with SIGCONT. Reports the job's pid and each stop, and whether the terminal's
// settings were the shell's at that stop; resumes once the soak has looked (a byte on `ack`);
// ends as the job ended.
[[noreturn]] void runUnderShell(const std::string& program, int report, int ack) {
    // Like an interactive shell, it outlives the keys typed to it while the job is stopped.
    constexpr int ShellIgnores[] = {SIGTTOU, SIGTTIN, SIGTSTP, SIGINT, SIGQUIT};
    for (const int sig : ShellIgnores) {
        ::signal(sig, SIG_IGN);
    }
    termios shellSettings{};
    ::tcgetattr(STDIN_FILENO, &shellSettings);
    const pid_t job = ::fork();
    if (job == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        for (const int sig : ShellIgnores) {
            ::signal(sig, SIG_DFL);
        }
        execProgram(program);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(STDIN_FILENO, job);
    ::dprintf(report, "pid %d\n", job);
    std::minstd_rand random(static_cast<unsigned>(job));
    for (;;) {
        int status = 0;
        if (::waitpid(job, &status, WUNTRACED) < 0) {
            std::_Exit(126);
        }
        if (WIFSTOPPED(status)) {
            termios now{};
            ::tcgetattr(STDIN_FILENO, &now);
            ::dprintf(report, "%s\n", sameSettings(now, shellSettings) ? "stop" : "stop-raw");
            char looked = 0;
            if (::read(ack, &looked, 1) != 1) {
                std::_Exit(124);
            }
            ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
            ::usleep(static_cast<useconds_t>(1000 + random() % 30000));
            ::tcsetpgrp(STDIN_FILENO, job);
            ::kill(-job, SIGCONT);
            continue;
        }
        if (WIFSIGNALED(status)) {
            ::signal(WTERMSIG(status), SIG_DFL);
            ::kill(::getpid(), WTERMSIG(status));
        }
        std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 125);
    }
}

struct Started {
    pid_t child = -1;  // the program, or the shell above it
    int report = -1;   // the child's report lines
    int ack = -1;      // a byte lets the shell resume a stopped program
};

Started start(const Options& options, Parent parent, int terminal) {
    int pipeFds[2];
    int ackFds[2];
    if (::pipe(pipeFds) != 0 || ::pipe(ackFds) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ::close(ackFds[1]);
        ::setsid();
        ::ioctl(terminal, TIOCSCTTY, 0);
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
            ::dup2(terminal, fd);
        }
        // Whatever the soak was started under (a background job ignores SIGINT and SIGQUIT),
        // the program starts as it would from a shell's prompt.
        for (int sig = 1; sig < NSIG; ++sig) {
            ::signal(sig, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);  // Ctrl+\ ends it with SIGQUIT
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::unsetenv("LC_ALL");
        if (parent == Parent::Shell) {
            runUnderShell(options.program, pipeFds[1], ackFds[0]);
        }
        ::dprintf(pipeFds[1], "pid %d\n", ::getpid());
        ::close(pipeFds[1]);
        ::close(ackFds[0]);
        execProgram(options.program);
    }
    ::close(pipeFds[1]);
    ::close(ackFds[0]);
    ::fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    return {child, pipeFds[0], ackFds[1]};
}

// The process's state letter and where in the kernel it waits, for a report.
std::string processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t afterName = text.rfind(')');
    std::ifstream wchan("/proc/" + std::to_string(pid) + "/wchan");
    std::string waitingIn;
    std::getline(wchan, waitingIn);
    return afterName == std::string::npos || afterName + 2 >= text.size()
               ? "gone"
               : "state " + text.substr(afterName + 2, 1) + ", in " + waitingIn;
}

long residentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

// --- the terminal's side -------------------------------------------------------------------

class Terminal {
  public:
    Terminal() {
        winsize size{};
        size.ws_col = 80;
        size.ws_row = 25;
        if (::openpty(&emulator_, &terminal_, nullptr, nullptr, &size) != 0) {
            std::perror("openpty");
            std::exit(2);
        }
        ::fcntl(emulator_, F_SETFL, O_NONBLOCK);
        ::tcgetattr(terminal_, &initial_);
    }
    ~Terminal() {
        ::close(emulator_);
        ::close(terminal_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int terminal() const { return terminal_; }
    bool settingsAsAtStart() const {
        termios now{};
        ::tcgetattr(terminal_, &now);
        return sameSettings(now, initial_);
    }
    void resize(int columns, int rows) const {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(emulator_, TIOCSWINSZ, &size);
    }
    // Sends what it can without blocking; while the input is full, `waiting` runs (it reads
    // the output). Gives up on the rest at `giveUp`.
    template <class Waiting>
    long send(std::string_view bytes, const Clock::time_point giveUp, Waiting&& waiting) {
        long sent = 0;
        while (!bytes.empty() && Clock::now() < giveUp) {
            const ssize_t wrote = ::write(emulator_, bytes.data(), bytes.size());
            if (wrote > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(wrote));
                sent += wrote;
            } else {
                waiting();
            }
        }
        return sent;
    }
    // Reads output for the given time, answering the queries in it.
    void pump(ModeLedger& ledger, milliseconds duration) {
        const auto until = Clock::now() + duration;
        do {
            pollfd fd{emulator_, POLLIN, 0};
            const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
            ::poll(&fd, 1, static_cast<int>(std::max<long>(left.count(), 0)));
            char buffer[8192];
            ssize_t got = 0;
            while ((got = ::read(emulator_, buffer, sizeof buffer)) > 0) {
                ledger.feed(std::string_view(buffer, static_cast<std::size_t>(got)));
            }
            const std::string replies = ledger.takeReplies();
            if (!replies.empty() && ::write(emulator_, replies.data(), replies.size()) < 0) {
                return;
            }
        } while (Clock::now() < until);
    }

  private:
    int emulator_ = -1;
    int terminal_ = -1;
    termios initial_{};
};

// --- what is typed -------------------------------------------------------------------------

class Typist {
  public:
    explicit Typist(unsigned seed) : random_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string key() {
        // Cursor keys in their xterm, SS3, Linux and modifier forms, F1, paging, Enter (with
        // and without LF), Backspace both ways, Tab, Alt+letter as ESC prefix, tmux, kitty
        // and 8-bit meta forms, Alt alone in kitty's events, focus in and out.
        static const std::vector<std::string> Keys = {"\x1b[A",
                                                      "\x1b[B",
                                                      "\x1b[C",
                                                      "\x1b[D",
                                                      "\x1bOA",
                                                      "\x1bOB",
                                                      "\x1bOP",
                                                      "\x1b[11~",
                                                      "\x1b[[A",
                                                      "\x1b[1;3A",
                                                      "\x1b[5~",
                                                      "\x1b[6~",
                                                      "\r",
                                                      "\r\n",
                                                      "\x7f",
                                                      "\x08",
                                                      "\t",
                                                      "\x1bl",
                                                      "\033a",
                                                      "\x1bn",
                                                      "\x1bm",
                                                      "\x1bv",
                                                      "\x1b[108;3u",
                                                      "\x1b[27;3;110~",
                                                      "\xc3\xac",
                                                      "\xc3\xa9",
                                                      "\x1b[57443;3:1u",
                                                      "\x1b[57443;1:3u",
                                                      "\x1b[I",
                                                      "\x1b[O"};
        const int roll = pick(100);
        if (roll < 35) {
            return std::string(1, static_cast<char>('0' + pick(10)));
        }
        if (roll < 40) {
            return ".";
        }
        if (roll < 55) {
            return std::string(1, static_cast<char>((pick(2) == 0 ? 'a' : 'A') + pick(26)));
        }
        return Keys[static_cast<std::size_t>(pick(static_cast<int>(Keys.size())))];
    }

    std::string brokenSequence() {
        static constexpr std::string_view Parameters = "0123456789;:<=>?$ ";
        std::string bytes = pick(3) == 0 ? "\x1bO" : "\x1b[";
        const int length = pick(3) == 0 ? 100 + pick(200) : pick(12);
        for (int i = 0; i < length; ++i) {
            bytes +=
                Parameters[static_cast<std::size_t>(pick(static_cast<int>(Parameters.size())))];
        }
        switch (pick(4)) {
            case 0:
                bytes += static_cast<char>(0x80 + pick(128));  // a high byte cuts it
                break;
            case 1:
                bytes += "\x1b\x1b";
                break;
            default:
                break;  // left open
        }
        return bytes;
    }

    // Text with Esc, CR and Tab in it. No Ctrl+C, Ctrl+Z or Ctrl+\: one that arrives while the
    // terminal is handed back around a stop is the line discipline's, and rightly acts.
    std::string paste() {
        std::string bytes = "\x1b[200~";
        const int length = 1 + pick(pick(10) == 0 ? 4000 : 60);
        for (int i = 0; i < length; ++i) {
            const int roll = pick(20);
            bytes += roll == 0   ? '\x1b'
                     : roll == 1 ? '\r'
                     : roll == 2 ? '\t'
                                 : static_cast<char>(' ' + pick(95));
        }
        if (pick(10) != 0) {
            bytes += "\x1b[201~";
        }
        return bytes;
    }

  private:
    std::mt19937 random_;
};

// --- one run ---------------------------------------------------------------------------------

std::string describeStatus(int status) {
    if (WIFEXITED(status)) {
        return "exit " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return std::string("killed by ") + ::strsignal(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

bool statusFits(int status, Ending ending) {
    switch (ending) {
        case Ending::Esc:
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        case Ending::CtrlC:
            return WIFSIGNALED(status) && WTERMSIG(status) == SIGINT;
        case Ending::CtrlBackslash:
            return WIFSIGNALED(status) && WTERMSIG(status) == SIGQUIT;
    }
    return false;
}

class Run {
  public:
    Run(const Options& options, Parent parent, bool kittyTerminal, unsigned seed)
        : options_(options), parent_(parent), ledger_(kittyTerminal), typist_(seed) {}

    RunResult go(Ending ending) {
        const Started started = start(options_, parent_, terminal_.terminal());
        report_ = started.report;
        ack_ = started.ack;
        const auto runEnd = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                               std::chrono::duration<double>(options_.runSeconds));
        pump(milliseconds(400));  // start-up, queries, the first frame
        readReports();
        result_.rssStartKb = residentKb(programPid_);
        while (Clock::now() < runEnd && result_.failure.empty()) {
            int status = 0;
            if (::waitpid(started.child, &status, WNOHANG) == started.child) {
                // An Esc in a paste or a broken sequence may have reached the main screen.
                return finish(status, Ending::Esc);
            }
            storm();
            readReports();
        }
        result_.rssEndKb = residentKb(programPid_);
        leave(ending);
        const std::optional<int> status = exitStatusOf(started.child, milliseconds(10000));
        if (!status) {
            const std::string state = processState(programPid_);
            ::kill(started.child, SIGKILL);
            if (programPid_ > 0 && programPid_ != started.child) {
                ::kill(programPid_, SIGKILL);  // the job under the shell
            }
            ::waitpid(started.child, nullptr, 0);
            fail("did not end within 10 s of " + std::string(endingName(ending)) + " (" + state +
                 ")");
            return result_;
        }
        return finish(*status, ending);
    }

  private:
    static const char* endingName(Ending ending) {
        switch (ending) {
            case Ending::Esc:
                return "Esc";
            case Ending::CtrlC:
                return "Ctrl+C";
            case Ending::CtrlBackslash:
                return "Ctrl+\\";
        }
        return "?";
    }

    void fail(const std::string& what) {
        if (result_.failure.empty()) {
            result_.failure = what;
        }
    }

    RunResult finish(int status, Ending ending) {
        ::close(report_);
        ::close(ack_);
        if (!statusFits(status, ending)) {
            fail(std::string("after ") + endingName(ending) + ": " + describeStatus(status));
        }
        if (!terminal_.settingsAsAtStart()) {
            fail("terminal settings not restored");
        }
        const std::string modes = ledger_.unbalanced();
        if (!modes.empty()) {
            fail("modes at exit: " + modes);
        }
        const long growth = result_.rssEndKb - result_.rssStartKb;
        if (options_.rssGrowthKb >= 0 && result_.rssEndKb > 0 && growth > options_.rssGrowthKb) {
            fail("resident size grew by " + std::to_string(growth) + " kB");
        }
        return result_;
    }

    void send(std::string_view bytes) {
        result_.bytesSent += terminal_.send(bytes, Clock::now() + milliseconds(2000),
                                            [&] { pump(milliseconds(1)); });
    }

    // Reads the output and the shell's reports for the given time.
    void pump(milliseconds duration) {
        const auto until = Clock::now() + duration;
        do {
            const auto left = std::chrono::duration_cast<milliseconds>(until - Clock::now());
            terminal_.pump(ledger_, std::clamp(left, milliseconds(0), milliseconds(5)));
            readReports();
        } while (Clock::now() < until);
    }

    std::optional<int> exitStatusOf(pid_t child, milliseconds within) {
        const auto giveUp = Clock::now() + within;
        while (Clock::now() < giveUp) {
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                terminal_.pump(ledger_, milliseconds(50));  // the last of its output
                return status;
            }
            pump(milliseconds(5));
        }
        return std::nullopt;
    }

    void storm() {
        const int roll = typist_.pick(1000);
        if (roll < 600) {
            send(typist_.key());
        } else if (roll < 700) {
            send(typist_.brokenSequence());
        } else if (roll < 740) {
            send(typist_.paste());
        } else if (roll < 800) {
            resize();
        } else if (roll < 830) {
            // F1 then Esc: from the main screen a list opens and closes, from a list or a
            // field one level is left; the program never ends on it.
            send("\x1bOP");
            pump(milliseconds(60));
            send("\x1b");
            pump(milliseconds(60));
        } else if (roll < 845 && (parent_ == Parent::Shell || options_.suspendWithoutParent)) {
            suspendBurst();
        } else {
            pump(milliseconds(typist_.pick(20)));
        }
        pump(milliseconds(typist_.pick(4)));
    }

    void resize() {
        ++result_.resizes;
        if (typist_.pick(3) == 0) {
            terminal_.resize(80, 25);
        } else {
            terminal_.resize(10 + typist_.pick(240), 5 + typist_.pick(75));
        }
    }

    // Under the shell one Ctrl+Z stops the program until the shell resumes it; without one,
    // a burst of them, one byte a write, races whatever each one does.
    void suspendBurst() {
        const int count = parent_ == Parent::Shell ? 1 : 1 + typist_.pick(50);
        for (int i = 0; i < count; ++i) {
            send("\x1a");
            if (typist_.pick(2) == 0) {
                pump(milliseconds(typist_.pick(3)));
            }
        }
        pump(milliseconds(40));
    }

    // Each stop the shell saw: the terminal was handed back with the user's settings and
    // every mode restored.
    void readReports() {
        char buffer[512];
        ssize_t got = 0;
        while ((got = ::read(report_, buffer, sizeof buffer)) > 0) {
            reportText_.append(buffer, static_cast<std::size_t>(got));
        }
        std::size_t end = 0;
        while ((end = reportText_.find('\n')) != std::string::npos) {
            const std::string line = reportText_.substr(0, end);
            reportText_.erase(0, end + 1);
            if (line.rfind("pid ", 0) == 0) {
                programPid_ = static_cast<pid_t>(std::strtol(line.c_str() + 4, nullptr, 10));
            } else if (line == "stop" || line == "stop-raw") {
                ++result_.stops;
                if (line == "stop-raw") {
                    fail("stopped with the terminal still in raw mode");
                }
                terminal_.pump(ledger_, milliseconds(30));  // what it wrote before stopping
                const std::string modes = ledger_.unbalanced();
                if (!modes.empty()) {
                    fail("modes while stopped: " + modes);
                }
                if (::write(ack_, "y", 1) != 1) {
                    fail("the shell went away");
                }
            }
        }
    }

    // Back to a size with room, the paste timeout passed, then the ending itself.
    void leave(Ending ending) {
        terminal_.resize(80, 25);
        pump(milliseconds(700));
        readReports();
        switch (ending) {
            case Ending::Esc:
                for (int i = 0; i < 5; ++i) {
                    send("\x1b");
                    pump(milliseconds(150));
                }
                break;
            case Ending::CtrlC:
                send("\x03");
                break;
            case Ending::CtrlBackslash:
                send("\x1c");
                break;
        }
    }

    const Options& options_;
    Parent parent_;
    Terminal terminal_;
    ModeLedger ledger_;
    Typist typist_;
    RunResult result_;
    int report_ = -1;
    int ack_ = -1;
    std::string reportText_;
    pid_t programPid_ = -1;
};

Options parse(int argc, char** argv) {
    Options options;
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: %s PROGRAM [--seconds S] [--run-seconds S] [--seed N] "
                     "[--parent shell|none|both] [--no-suspend-without-parent] "
                     "[--rss-growth-kb K]\n",
                     argv[0]);
        std::exit(2);
    }
    options.program = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--no-suspend-without-parent") {
            options.suspendWithoutParent = false;
            continue;
        }
        if (i + 1 == argc) {
            break;
        }
        const char* value = argv[++i];
        if (flag == "--seconds") {
            options.seconds = std::strtod(value, nullptr);
        } else if (flag == "--run-seconds") {
            options.runSeconds = std::strtod(value, nullptr);
        } else if (flag == "--seed") {
            options.seed = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        } else if (flag == "--rss-growth-kb") {
            options.rssGrowthKb = std::strtol(value, nullptr, 10);
        } else if (flag == "--parent") {
            const std::string_view parent = value;
            options.parents = parent == "shell"  ? std::vector<Parent>{Parent::Shell}
                              : parent == "none" ? std::vector<Parent>{Parent::None}
                                                 : std::vector<Parent>{Parent::None, Parent::Shell};
        }
    }
    return options;
}

}  // namespace
}  // namespace mensurator::soak

int main(int argc, char** argv) {
    using namespace mensurator::soak;
    const Options options = parse(argc, argv);
    ::signal(SIGPIPE, SIG_IGN);
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(options.seconds));
    int runs = 0;
    int failures = 0;
    long longestRunStart = 0;
    long longestRunEnd = 0;
    const Ending endings[] = {Ending::Esc, Ending::CtrlC, Ending::Esc, Ending::CtrlBackslash};
    std::printf("soak: seed %u, %.0f s, runs of %.0f s\n", options.seed, options.seconds,
                options.runSeconds);
    do {
        const Parent parent =
            options.parents[static_cast<std::size_t>(runs) % options.parents.size()];
        const bool kitty = (runs / static_cast<int>(options.parents.size())) % 2 == 1;
        const Ending ending = endings[runs % 4];
        Run run(options, parent, kitty, options.seed + static_cast<unsigned>(runs));
        const RunResult result = run.go(ending);
        std::printf(
            "run %d: %s parent, %s terminal: %ld bytes, %d resizes, %d stops, RSS %ld -> %ld kB: "
            "%s\n",
            runs + 1, parent == Parent::Shell ? "shell" : "no", kitty ? "kitty" : "plain",
            result.bytesSent, result.resizes, result.stops, result.rssStartKb, result.rssEndKb,
            result.failure.empty() ? "ok" : result.failure.c_str());
        std::fflush(stdout);
        if (result.rssEndKb > 0 && result.rssStartKb > 0) {
            longestRunStart = result.rssStartKb;
            longestRunEnd = result.rssEndKb;
        }
        failures += result.failure.empty() ? 0 : 1;
        ++runs;
    } while (Clock::now() < end);
    std::printf("soak: %d runs, %d failed; last full run RSS %ld -> %ld kB\n", runs, failures,
                longestRunStart, longestRunEnd);
    return failures == 0 ? 0 : 1;
}
