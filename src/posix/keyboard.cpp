#include "posix/keyboard.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "posix/job_control.hpp"
#include "vt/idle_policy.hpp"
#include "vt/sequences.hpp"

namespace mensurator {

namespace {

constexpr char CtrlC = 3;
constexpr char CtrlZ = 26;
constexpr char CtrlBackslash = 28;

// Enough for a paste or a burst of key repeats in one read.
constexpr std::size_t InputChunk = 4096;

// poll(2)'s own form of a limit: milliseconds as an int, -1 for none.
int pollTimeoutOf(std::optional<std::chrono::milliseconds> limit) {
    if (!limit) {
        return -1;
    }
    return static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(limit->count(), 0, INT_MAX));
}

}  // namespace

std::optional<int> jobControlSignalOf(const KeyPress& key) {
    if (key.size() != 1) {
        return std::nullopt;
    }
    switch (key[0]) {
        case CtrlC:
            return SIGINT;
        case CtrlZ:
            return SIGTSTP;
        case CtrlBackslash:
            return SIGQUIT;
        default:
            return std::nullopt;
    }
}

TerminalKeyboard::TerminalKeyboard(TerminalSession& session, TerminalDisplay& display,
                                   Charset encoding, TerminalNegotiation negotiation,
                                   EightBitMeta eightBitMeta)
    : session_(session),
      display_(display),
      negotiation_(negotiation),
      decoder_(encoding, eightBitMeta),
      vtShiftState_(session.inputFd()) {}

void TerminalKeyboard::apply(const TerminalNegotiation::Finding& finding) {
    if (!finding.ask.empty()) {
        session_.send(finding.ask);
    }
    if (finding.synchronizedOutput) {
        display_.useSynchronizedOutput();
    }
    session_.switchOn(finding.switchOn);
    if (finding.kittyKeyboard) {
        session_.pushKittyFlags();
        decoder_.setKittyMode(true);
    }
}

void TerminalKeyboard::takeReplies() {
    while (auto reply = decoder_.nextReply()) {
        apply(negotiation_.take(*reply, Clock::now()));
    }
    while (auto event = decoder_.nextHostEvent()) {
        if (*event == HostEvent::Repaint) {
            display_.repaintAll();
        }
    }
}

void TerminalKeyboard::readInput() {
    char buffer[InputChunk];
    const ssize_t got = session_.read(buffer, sizeof buffer);
    if (got > 0) {
        decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), Clock::now());
    } else if (got < 0 && errno == EIO) {
        session_.hungUp();
    }
    // Otherwise nothing is there after all: the terminal went back to line mode in between
    // (a suspend), where a partial line is not yet input. The descriptor never blocks.
}

bool TerminalKeyboard::waitForInput(std::optional<std::chrono::milliseconds> limit) {
    pollfd fds[2] = {{session_.inputFd(), POLLIN, 0}, {session_.wakeFd(), POLLIN, 0}};
    const nfds_t count = session_.wakeFd() >= 0 ? 2 : 1;
    const int ready = ::poll(fds, count, pollTimeoutOf(limit));
    if (ready < 0) {
        return true;  // a signal: let the next poll see what it changed
    }
    if (ready == 0) {
        return false;
    }
    if (count == 2 && fds[1].revents != 0) {
        session_.drainWakeups();
    }
    if ((fds[0].revents & POLLIN) != 0) {
        readInput();
    } else if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        session_.hungUp();
    }
    return true;
}

std::optional<KeyPress> TerminalKeyboard::takeKey() {
    decoder_.awaitAnswerUntil(negotiation_.answerDue());
    // Most polls find the decoder holding nothing partial: no time to ask then.
    if (decoder_.hasDeadline()) {
        decoder_.expire(Clock::now());
    }
    takeReplies();
    while (auto key = decoder_.nextKey()) {
        if (const auto sig = jobControlSignalOf(*key)) {
            // Nobody could resume a stop that the kernel would discard: the key does nothing.
            if (*sig == SIGTSTP && stopWouldBeDiscarded()) {
                continue;
            }
            // To the whole job, as the terminal driver does: a shell script that ran the
            // program stops or ends with it. The handlers give the terminal back first; an
            // ignored signal (inherited so) changes nothing and the key is dropped.
            ::kill(0, *sig);
            continue;
        }
        // The program cannot be seen while the notice stands in for it: a key would act
        // unseen.
        if (display_.showingNotice()) {
            continue;
        }
        return key;
    }
    return std::nullopt;
}

void TerminalKeyboard::sleepUntilSomethingIsDue() {
    for (;;) {
        const auto now = Clock::now();
        idle::Timers timers{display_.nextBlinkToggle(now), decoder_.deadline(), std::nullopt};
        if (vtShiftState_.available()) {
            timers.altSample = now + idle::AltSampleInterval;
        }
        if (waitForInput(idle::sleepLimit(timers, now))) {
            return;
        }
        // Only the Alt sample was due and Alt did not change: nothing to show, sleep on.
        const auto later = Clock::now();
        const bool otherTimerDue = (timers.blinkToggle && *timers.blinkToggle <= later) ||
                                   (timers.decoderDeadline && *timers.decoderDeadline <= later);
        if (otherTimerDue || !vtShiftState_.available() || vtShiftState_.altHeld() != altSeen_) {
            return;
        }
    }
}

KeyPress TerminalKeyboard::pollKey() {
    display_.present();
    // Asked after the first frame is out: nothing waits for the answer.
    if (const auto opening = negotiation_.opening(Clock::now()); !opening.empty()) {
        session_.send(opening);
    }
    auto key = takeKey();
    if (!key && idle::maySleep(emptyPolls_)) {
        sleepUntilSomethingIsDue();
        key = takeKey();
    }
    if (!key) {
        emptyPolls_ = std::min(emptyPolls_ + 1, idle::EmptyPollsBeforeWaiting);
        return {};
    }
    emptyPolls_ = 0;
    return *key;
}

KeyPress TerminalKeyboard::takeWaitingKey() {
    return takeKey().value_or(KeyPress{});
}

bool TerminalKeyboard::isAltHeld() {
    altSeen_ = vtShiftState_.available() ? vtShiftState_.altHeld() : decoder_.altHeld();
    return altSeen_;
}

}  // namespace mensurator
