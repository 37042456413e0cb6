#include "posix/signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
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

constexpr std::array CrashSignals{SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr std::array FlagSignals{SIGTSTP, SIGCONT, SIGWINCH};

// Cancels an escape sequence the terminal is in the middle of (ECMA-48; xterm, the Linux
// console and the VT100 line all honour it).
constexpr std::string_view Cancel = "\x18";

// How often a wait for the terminal to take the output looks again.
constexpr int DrainPollMilliseconds = 10;

// A set of signal numbers, built once at install from what the system has.
struct SignalList {
    std::array<int, NSIG> numbers{};
    std::size_t count = 0;

    void add(int sig) {
        if (sig > 0 && sig < NSIG && !contains(sig)) {
            numbers[count++] = sig;
        }
    }
    bool contains(int sig) const {
        return std::find(numbers.begin(), numbers.begin() + count, sig) != numbers.begin() + count;
    }
    const int* begin() const { return numbers.data(); }
    const int* end() const { return numbers.data() + count; }
};

// Every signal whose default action ends the process, but the crash signals: those a process
// may be sent (by kill, by a timer, by the kernel for a limit or a broken pipe).
SignalList endingSignals() {
    SignalList list;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE,
                          SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF}) {
        list.add(sig);
    }
#if defined(SIGIO)
    list.add(SIGIO);
#endif
#if defined(SIGPOLL)
    list.add(SIGPOLL);
#endif
#if defined(SIGPWR)
    list.add(SIGPWR);
#endif
#if defined(SIGSTKFLT)
    list.add(SIGSTKFLT);
#endif
#if defined(SIGLOST)
    list.add(SIGLOST);
#endif
#if defined(SIGEMT)
    list.add(SIGEMT);
#endif
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
        list.add(sig);
    }
#endif
    return list;
}

constexpr std::size_t RestoreCapacity = 512;

struct HostState {
    int terminalFd = -1;
    int outputFd = -1;
    termios saved{};
    // The restore bytes, in two buffers: a change is made in the one not in use and then
    // handed over by its index, so that a handler coming at any moment reads a whole one.
    std::array<std::array<char, RestoreCapacity>, 2> restore{};
    std::array<std::size_t, 2> restoreLength{};
    volatile sig_atomic_t restoreInUse = 0;
    volatile sig_atomic_t active = 0;
    volatile sig_atomic_t outputGone = 0;
    volatile sig_atomic_t resizePending = 0;
    volatile sig_atomic_t resumePending = 0;
    // Set while the main line writes to the terminal: an ending signal or a suspend that comes
    // then is only noted in `deferred` and raised again once the write is over.
    volatile sig_atomic_t outputInProgress = 0;
    volatile sig_atomic_t deferred = 0;
    // An ending signal has come: writes wait no longer for a terminal that does not read.
    volatile sig_atomic_t endAsked = 0;
    // A write was given up, most likely in the middle of an escape sequence.
    volatile sig_atomic_t outputCut = 0;
    // The output's file status flags before the end made it non-blocking; -1 when unchanged.
    volatile sig_atomic_t outputFlagsBefore = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    bool installed = false;
    SignalList ending;
    sigset_t handled{};
    sigset_t handledButEnding{};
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
    const int next = 1 - host.restoreInUse;
    const std::size_t length = std::min(sequence.size(), RestoreCapacity);
    std::memcpy(host.restore[next].data(), sequence.data(), length);
    host.restoreLength[next] = length;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    host.restoreInUse = next;
}

std::string_view restoreBytes() noexcept {
    const int inUse = host.restoreInUse;
    return {host.restore[inUse].data(), host.restoreLength[inUse]};
}

bool isEnding(int sig) {
    return host.ending.contains(sig);
}

Sent write(std::string_view bytes) noexcept {
    if (host.outputGone) {
        return Sent::TerminalGone;
    }
    switch (writeAll(host.outputFd, bytes, &host.endAsked)) {
        case WriteOutcome::Written:
            break;
        case WriteOutcome::TerminalGone:
            host.outputGone = 1;
            return Sent::TerminalGone;
        case WriteOutcome::Abandoned:
            host.outputCut = 1;
            break;
    }
    return Sent::Written;
}

// From now on no write waits for the terminal: the output descriptor is made non-blocking
// (it is shared with the shell, so its flags are put back before the process ends).
void askEnd() noexcept {
    host.endAsked = 1;
    if (host.outputFlagsBefore != -1) {
        return;
    }
    const int flags = ::fcntl(host.outputFd, F_GETFL);
    if (flags != -1 && (flags & O_NONBLOCK) == 0 &&
        ::fcntl(host.outputFd, F_SETFL, flags | O_NONBLOCK) == 0) {
        host.outputFlagsBefore = flags;
    }
}

void putBackOutputFlags() noexcept {
    if (host.outputFlagsBefore != -1) {
        ::fcntl(host.outputFd, F_SETFL, static_cast<int>(host.outputFlagsBefore));
        host.outputFlagsBefore = -1;
    }
}

// The restore of an ending, which never waits: what fits at once, or else (and always after
// a write cut short) the terminal's unread output dropped, then a CAN and the restore.
void writeRestoreForEnd() noexcept {
    if (host.outputGone) {
        return;
    }
    askEnd();
    const std::string_view restore = restoreBytes();
    if (!host.outputCut && writeWhatFits(host.outputFd, restore) == restore.size()) {
        return;
    }
    ::tcflush(host.outputFd, TCOFLUSH);
    writeWhatFits(host.outputFd, Cancel);
    writeWhatFits(host.outputFd, restore);
}

// Until the terminal has taken what was written (a serial line sends it at its own pace), or
// the program is to end. TCSADRAIN would wait the same, but no signal could end that wait.
void waitForOutputToDrain() noexcept {
#if defined(TIOCOUTQ)
    for (;;) {
        int queued = 0;
        if (host.endAsked || host.outputGone || ::ioctl(host.outputFd, TIOCOUTQ, &queued) != 0 ||
            queued <= 0) {
            return;
        }
        ::poll(nullptr, 0, DrainPollMilliseconds);
    }
#endif
}

void setSettings(const termios& settings) noexcept {
    while (::tcsetattr(host.terminalFd, TCSANOW, &settings) != 0 && errno == EINTR) {
    }
}

enum class Drain { First, No };

// The restore itself, for handlers and the main line alike: always inside a write section
// or a handler, so that no other handler comes in between.
void restoreNow(Drain drain) noexcept {
    if (!host.active) {
        return;
    }
    host.active = 0;
    if (host.endAsked) {
        writeRestoreForEnd();
    } else {
        write(restoreBytes());
        // An ending signal came while the terminal was not reading: the restore was cut short.
        if (host.outputCut) {
            writeRestoreForEnd();
        }
    }
    if (drain == Drain::First) {
        waitForOutputToDrain();
    }
    setSettings(host.saved);
    putBackOutputFlags();
}

void setHandler(int sig, void (*handler)(int), const sigset_t& mask, int flags) noexcept {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = mask;
    action.sa_flags = flags;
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
    if (host.outputInProgress) {
        host.outputCut = 1;  // a crash signal, in the middle of a write
    }
    askEnd();
    restoreNow(Drain::No);
    putBackOutputFlags();
    setDefault(sig);
    unblock(sig);
    ::raise(sig);
}

void onEndingSignal(int sig) {
    if (host.outputInProgress) {
        const int savedErrno = errno;
        defer(sig);
        askEnd();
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
    // The restore is written as the main line writes: an ending signal that comes meanwhile
    // (this handler lets them in) waits for it, unless the terminal has stopped reading, and
    // then ends the program instead of the stop.
    host.outputInProgress = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    restoreNow(Drain::No);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    host.outputInProgress = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (const int ending = host.deferred; ending != 0 && isEnding(ending)) {
        host.deferred = 0;
        endNow(ending);
    }
    setDefault(sig);
    unblock(sig);
    ::raise(sig);  // stops here; a process group without a shell to resume it just goes on
    setHandler(sig, onSuspend, host.handledButEnding, SA_RESTART);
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

void replace(int sig, void (*handler)(int), const sigset_t& mask, int flags, bool keepIgnored) {
    struct sigaction current {};
    ::sigaction(sig, nullptr, &current);
    if (keepIgnored && current.sa_handler == SIG_IGN) {
        return;
    }
    host.previous[static_cast<std::size_t>(sig)] = current;
    host.replaced[static_cast<std::size_t>(sig)] = true;
    setHandler(sig, handler, mask, flags);
}

// The main line's writes to the terminal, without a system call to guard them: an ending
// signal or a suspend that arrives meanwhile is deferred (above), and raised again here once
// the bytes are all out, so the restore never lands inside an escape sequence. The section
// holds only system calls (write, poll, fcntl, ioctl; tcsetattr and tcflush for a restore or
// a take), in which no fault can arise. A deferring handler returns into the write: a suspend
// with SA_RESTART, after which an unstarted write(2) goes on by itself; an ending signal
// without, so that a write or a wait ends in EINTR and writeAll looks at the end asked for.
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

// For the rare steps that change the handlers themselves or read while the terminal must
// stay taken, the whole mask: two system calls, but nothing, crash signals included, comes in.
class SignalsHeld {
  public:
    SignalsHeld() { ::sigprocmask(SIG_BLOCK, &host.handled, &before_); }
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
        restoreNow(Drain::No);
    }
    // The runtime's own handler says what was thrown, now on a usable terminal.
    if (host.previousTerminate != nullptr) {
        host.previousTerminate();
    }
    std::abort();
}

void restoreAtExit() {
    OutputInProgress section;
    restoreNow(Drain::First);
}

void fillSignalSets() {
    host.ending = endingSignals();
    sigemptyset(&host.handled);
    sigemptyset(&host.handledButEnding);
    for (const int sig : host.ending) {
        sigaddset(&host.handled, sig);
    }
    for (const int sig : CrashSignals) {
        sigaddset(&host.handled, sig);
        sigaddset(&host.handledButEnding, sig);
    }
    for (const int sig : FlagSignals) {
        sigaddset(&host.handled, sig);
        sigaddset(&host.handledButEnding, sig);
    }
}

}  // namespace

void install(int terminalFd, int outputFd, const termios& saved) {
    static const bool atExitRegistered = std::atexit(restoreAtExit) == 0;
    (void)atExitRegistered;
    fillSignalSets();
    SignalsHeld held;
    host.terminalFd = terminalFd;
    host.outputFd = outputFd;
    host.saved = saved;
    host.restoreLength = {};
    host.active = 0;
    host.outputGone = 0;
    host.resizePending = 0;
    host.resumePending = 0;
    host.outputInProgress = 0;
    host.deferred = 0;
    host.endAsked = 0;
    host.outputCut = 0;
    host.outputFlagsBefore = -1;
    host.replaced.fill(false);
    int pipeFds[2];
    if (openWakePipe(pipeFds)) {
        host.wakeRead = pipeFds[0];
        host.wakeWrite = pipeFds[1];
    }
    for (const int sig : host.ending) {
        replace(sig, onEndingSignal, host.handled, 0, true);
    }
    for (const int sig : CrashSignals) {
        replace(sig, endNow, host.handled, 0, false);
    }
    replace(SIGTSTP, onSuspend, host.handledButEnding, SA_RESTART, true);
    replace(SIGCONT, onContinue, host.handled, SA_RESTART, false);
    replace(SIGWINCH, onResize, host.handled, SA_RESTART, false);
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
    putBackOutputFlags();
    ::close(host.wakeRead);
    ::close(host.wakeWrite);
    host.wakeRead = host.wakeWrite = -1;
    host.installed = false;
}

Sent take(const termios& raw, int when, std::string_view start, std::string_view restore) {
    OutputInProgress section;
    restoreNow(Drain::First);
    // Taken before anything is sent: should the start fail half way, the restore still puts
    // the settings back.
    setRestore(restore);
    host.active = 1;
    waitForOutputToDrain();
    if (when == TCSAFLUSH) {
        ::tcflush(host.terminalFd, TCIFLUSH);
    }
    setSettings(raw);
    return write(start);
}

Sent sendWhileTaken(std::string_view bytes, std::string_view restore) {
    OutputInProgress section;
    if (!host.active) {
        return Sent::NotTaken;
    }
    // The undo first: should the switch be cut short, undoing a mode never set does no harm.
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
    OutputInProgress section;
    const bool wasActive = host.active != 0;
    restoreNow(Drain::First);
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
