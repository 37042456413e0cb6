#include "posix/signals.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "posix/job_control.hpp"
#include "posix/output.hpp"

namespace mensurator::hostsignals {

namespace {

// macOS has no pipe2; there the flags follow the pipe at once, while no other thread runs.
bool openWakePipe(int fds[2]) {
#if defined(__APPLE__)
    if (::pipe(fds) != 0) {
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        ::fcntl(fds[i], F_SETFD, FD_CLOEXEC);
        ::fcntl(fds[i], F_SETFL, ::fcntl(fds[i], F_GETFL) | O_NONBLOCK);
    }
    return true;
#else
    return ::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0;
#endif
}

constexpr std::array EndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};
constexpr std::array CrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::array FlagSignals{SIGTSTP, SIGCONT, SIGWINCH};

struct HostState {
    int terminalFd = -1;
    int outputFd = -1;
    termios saved{};
    std::array<char, 512> restore{};
    std::size_t restoreLength = 0;
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t outputGone = 0;
    volatile sig_atomic_t resizePending = 0;
    volatile sig_atomic_t resumePending = 0;
    // Set while the main line writes a frame: an ending signal or a suspend that comes then
    // is only noted in `deferred` and raised again once the write is over.
    volatile sig_atomic_t outputInProgress = 0;
    volatile sig_atomic_t deferred = 0;
    int wakeRead = -1;
    int wakeWrite = -1;
    bool installed = false;
    std::array<struct sigaction, NSIG> previous{};
    std::array<bool, NSIG> replaced{};
    std::terminate_handler previousTerminate = nullptr;
};

HostState host;

void wake() noexcept {
    if (host.wakeWrite >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto ignored = ::write(host.wakeWrite, &byte, 1);
    }
}

void setRestore(std::string_view sequence) noexcept {
    host.restoreLength = std::min(sequence.size(), host.restore.size());
    std::memcpy(host.restore.data(), sequence.data(), host.restoreLength);
}

Sent write(std::string_view bytes) noexcept {
    if (host.outputGone) {
        return Sent::TerminalGone;
    }
    if (writeAll(host.outputFd, bytes) == WriteOutcome::TerminalGone) {
        host.outputGone = 1;
        return Sent::TerminalGone;
    }
    return Sent::Written;
}

// The restore itself, for handlers and the main line alike, always with the handled signals
// held off. tcsetattr with TCSANOW: a handler must not wait for output to drain to a terminal
// that may have gone.
void restoreNow(int when) noexcept {
    if (!host.active) {
        return;
    }
    host.active = 0;
    write(std::string_view(host.restore.data(), host.restoreLength));
    ::tcsetattr(host.terminalFd, when, &host.saved);
}

sigset_t handledSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig : EndingSignals)
        sigaddset(&set, sig);
    for (int sig : CrashSignals)
        sigaddset(&set, sig);
    for (int sig : FlagSignals)
        sigaddset(&set, sig);
    return set;
}

void setHandler(int sig, void (*handler)(int)) noexcept {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = handledSignals();
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
}

void setDefault(int sig) noexcept {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(sig, &action, nullptr);
}

void unblock(int sig) noexcept {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

// Of two signals deferred during one write, an ending one outranks a suspend (the user wants
// the program gone, stopping it first would only delay that); otherwise the first stays. The
// handlers hold each other off (sa_mask), so no two of them update this at once.
void defer(int sig) noexcept {
    if (host.deferred == 0 || host.deferred == SIGTSTP) {
        host.deferred = sig;
    }
}

// The terminal back as the user had it, then the signal's own default action: the process
// ends with the status (or core) that this signal gives. For the crash signals this runs at
// once, whatever the main line is doing: returning from a fault would only fault again.
void endNow(int sig) {
    restoreNow(TCSANOW);
    setDefault(sig);
    unblock(sig);
    ::raise(sig);
}

void onEndingSignal(int sig) {
    if (host.outputInProgress) {
        const int savedErrno = errno;
        defer(sig);
        errno = savedErrno;
        return;
    }
    endNow(sig);
}

void onSuspend(int sig) {
    const int savedErrno = errno;
    if (host.outputInProgress) {
        defer(sig);
        errno = savedErrno;
        return;
    }
    if (stopWouldBeDiscarded()) {
        errno = savedErrno;
        return;
    }
    restoreNow(TCSANOW);
    setDefault(sig);
    unblock(sig);
    ::raise(sig);  // stops here; a process group without a shell to resume it just goes on
    setHandler(sig, onSuspend);
    host.resumePending = 1;
    wake();
    errno = savedErrno;
}

void onContinue(int) {
    const int savedErrno = errno;
    host.resumePending = 1;
    wake();
    errno = savedErrno;
}

void onResize(int) {
    const int savedErrno = errno;
    host.resizePending = 1;
    wake();
    errno = savedErrno;
}

void replace(int sig, void (*handler)(int), bool keepIgnored) {
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    if (keepIgnored && current.sa_handler == SIG_IGN) {
        return;
    }
    host.previous[static_cast<std::size_t>(sig)] = current;
    host.replaced[static_cast<std::size_t>(sig)] = true;
    setHandler(sig, handler);
}

// The main line's write of a frame (or of the restore), without a system call to guard it:
// an ending signal or a suspend that arrives meanwhile is deferred (above), and raised again
// here once the bytes are all out, so the restore never lands inside an escape sequence. The
// section holds only system calls (write, poll; tcsetattr for a restore), in which no fault
// can arise. A deferring handler returns into the write: with SA_RESTART an unstarted
// write(2) goes on by itself, a short one or a poll(2) ending in EINTR is taken up again by
// writeAll's loop.
//
// The signal fences keep the compiler from moving the section's accesses past the flag. The
// flag is cleared before `deferred` is read: a signal that comes after the clearing acts at
// once and never touches `deferred`, so none can slip in between the reading and the reset.
class OutputInProgress {
  public:
    OutputInProgress() noexcept {
        host.outputInProgress = 1;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
    ~OutputInProgress() {
        std::atomic_signal_fence(std::memory_order_seq_cst);
        host.outputInProgress = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
        const int sig = host.deferred;
        host.deferred = 0;
        if (sig != 0) {
            // Delivered before raise returns, now to a handler that acts: it gives the
            // terminal back, then ends the process or stops it (and returns after a resume).
            ::raise(sig);
        }
    }
    OutputInProgress(const OutputInProgress&) = delete;
    OutputInProgress& operator=(const OutputInProgress&) = delete;
};

// For the rare steps that change what the handlers read (the restore bytes, the handlers
// themselves), the whole mask: two system calls, but nothing, crash signals included, sees a
// half-made change.
class SignalsHeld {
  public:
    SignalsHeld() {
        const sigset_t all = handledSignals();
        ::sigprocmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_{};
};

// The main line's own restores at the end: a signal that comes meanwhile waits for the whole
// restore sequence (and then finds nothing left to restore).
[[noreturn]] void onTerminate() {
    {
        OutputInProgress section;
        restoreNow(TCSANOW);
    }
    // The runtime's own handler says what was thrown, now on a usable terminal.
    if (host.previousTerminate != nullptr) {
        host.previousTerminate();
    }
    std::abort();
}

void restoreAtExit() {
    OutputInProgress section;
    restoreNow(TCSADRAIN);
}

}  // namespace

void install(int terminalFd, int outputFd, const termios& saved) {
    static const bool atExitRegistered = std::atexit(restoreAtExit) == 0;
    (void)atExitRegistered;
    SignalsHeld held;
    host.terminalFd = terminalFd;
    host.outputFd = outputFd;
    host.saved = saved;
    host.restoreLength = 0;
    host.active = 0;
    host.outputGone = 0;
    host.resizePending = 0;
    host.resumePending = 0;
    host.outputInProgress = 0;
    host.deferred = 0;
    host.replaced.fill(false);
    int pipeFds[2];
    if (openWakePipe(pipeFds)) {
        host.wakeRead = pipeFds[0];
        host.wakeWrite = pipeFds[1];
    }
    for (int sig : EndingSignals)
        replace(sig, onEndingSignal, true);
    for (int sig : CrashSignals)
        replace(sig, endNow, false);
    replace(SIGTSTP, onSuspend, true);
    replace(SIGCONT, onContinue, false);
    replace(SIGWINCH, onResize, false);
    host.previousTerminate = std::set_terminate(onTerminate);
    host.installed = true;
}

void uninstall() {
    if (!host.installed) {
        return;
    }
    SignalsHeld held;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (host.replaced[static_cast<std::size_t>(sig)]) {
            ::sigaction(sig, &host.previous[static_cast<std::size_t>(sig)], nullptr);
        }
    }
    std::set_terminate(host.previousTerminate);
    ::close(host.wakeRead);
    ::close(host.wakeWrite);
    host.wakeRead = host.wakeWrite = -1;
    host.installed = false;
}

Sent take(const termios& raw, int when, std::string_view start, std::string_view restore) {
    SignalsHeld held;
    restoreNow(TCSADRAIN);
    // Taken before anything is sent: should the start fail half way, the restore still puts
    // the settings back.
    setRestore(restore);
    host.active = 1;
    ::tcsetattr(host.terminalFd, when, &raw);
    return write(start);
}

Sent sendWhileTaken(std::string_view bytes, std::string_view restore) {
    SignalsHeld held;
    if (!host.active) {
        return Sent::NotTaken;
    }
    setRestore(restore);
    return write(bytes);
}

Sent sendWhileTaken(std::string_view bytes) {
    // Marked before `active` is read: a suspend after the check is deferred, so the terminal
    // cannot be handed back between the check and the write.
    OutputInProgress section;
    return host.active ? write(bytes) : Sent::NotTaken;
}

bool taken() {
    return host.active != 0;
}

ssize_t readWhileTaken(int fd, char* buffer, std::size_t size) {
    SignalsHeld held;
    if (!host.active) {
        errno = EAGAIN;
        return -1;
    }
    return ::read(fd, buffer, size);
}

bool giveBack() {
    SignalsHeld held;
    const bool wasActive = host.active != 0;
    restoreNow(TCSADRAIN);
    return wasActive;
}

void markOutputGone() {
    host.outputGone = 1;
}

int wakeFd() {
    return host.wakeRead;
}

void drainWakeups() {
    char buffer[64];
    while (host.wakeRead >= 0 && ::read(host.wakeRead, buffer, sizeof buffer) > 0) {
    }
}

bool takeResize() {
    if (!host.resizePending) {
        return false;
    }
    host.resizePending = 0;
    return true;
}

bool resumePending() {
    return host.resumePending != 0;
}

void clearResume() {
    host.resumePending = 0;
}

}  // namespace mensurator::hostsignals
