#include "terminal/terminal_keyboard.hpp"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "terminal/idle_policy.hpp"
#include "terminal/terminal_sequences.hpp"

namespace mensurator {

namespace {

constexpr char CtrlC = 3;
constexpr char CtrlZ = 26;
constexpr char CtrlBackslash = 28;

// Enough for a paste or a burst of key repeats in one read.
constexpr std::size_t InputChunk = 4096;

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
                                   InputEncoding encoding)
    : session_(session), display_(display), decoder_(encoding), vtShiftState_(session.inputFd()) {}

void TerminalKeyboard::negotiate() {
    session_.send(TerminalQueries);
    const auto giveUp = Clock::now() + QueryReplyWait;
    while (!deviceAttributesSeen_) {
        const auto now = Clock::now();
        if (now >= giveUp) {
            break;
        }
        waitForInput(
            static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(giveUp - now).count()));
        takeReplies();
    }
}

void TerminalKeyboard::takeReplies() {
    while (auto reply = decoder_.nextReply()) {
        switch (reply->kind) {
            case TerminalReply::Kind::KittyFlags:
                // Late or not, an answer to the flags query means the protocol is there.
                session_.pushKittyFlags();
                decoder_.setKittyMode(true);
                break;
            case TerminalReply::Kind::DeviceAttributes:
                deviceAttributesSeen_ = true;
                break;
            case TerminalReply::Kind::ModeReport:
                break;
        }
    }
}

void TerminalKeyboard::readInput() {
    char buffer[InputChunk];
    for (;;) {
        const ssize_t got = ::read(session_.inputFd(), buffer, sizeof buffer);
        if (got > 0) {
            decoder_.feed(std::string_view(buffer, static_cast<std::size_t>(got)), Clock::now());
            if (static_cast<std::size_t>(got) < sizeof buffer) {
                return;
            }
            continue;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && errno == EIO) {
            session_.hungUp();
        }
        // 0: nothing waiting (raw mode reads never block); EAGAIN: the same.
        return;
    }
}

bool TerminalKeyboard::waitForInput(int timeoutMs) {
    pollfd fds[2] = {{session_.inputFd(), POLLIN, 0}, {session_.wakeFd(), POLLIN, 0}};
    const nfds_t count = session_.wakeFd() >= 0 ? 2 : 1;
    const int ready = ::poll(fds, count, timeoutMs);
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
    decoder_.expire(Clock::now());
    takeReplies();
    while (auto key = decoder_.nextKey()) {
        if (const auto sig = jobControlSignalOf(*key)) {
            // To the whole job, as the terminal driver does: a shell script that ran the
            // program stops or ends with it. The handlers give the terminal back first; an
            // ignored signal (inherited so) changes nothing and the key is dropped.
            ::kill(0, *sig);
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
        if (waitForInput(idle::pollTimeoutMs(emptyPolls_, timers, now))) {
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
    display_.present(Clock::now());
    readInput();
    auto key = takeKey();
    if (!key && emptyPolls_ >= idle::EmptyPollsBeforeWaiting) {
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

bool TerminalKeyboard::isAltHeld() {
    altSeen_ = vtShiftState_.available() ? vtShiftState_.altHeld() : decoder_.altHeld();
    return altSeen_;
}

}  // namespace mensurator
