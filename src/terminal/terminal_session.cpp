#include "terminal/terminal_session.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "terminal/raw_mode.hpp"
#include "terminal/terminal_output.hpp"
#include "terminal/terminal_sequences.hpp"
#include "terminal/terminal_signals.hpp"

namespace mensurator {

TerminalSession::TerminalSession(int inputFd, int outputFd) : input_(inputFd), output_(outputFd) {
    if (::tcgetattr(input_, &saved_) != 0) {
        throw std::system_error(errno, std::generic_category(), "reading the terminal settings");
    }
    hostsignals::install(input_, output_, saved_);
    enter();
}

TerminalSession::~TerminalSession() {
    restore();
    hostsignals::uninstall();
}

int TerminalSession::wakeFd() const {
    return hostsignals::wakeFd();
}

void TerminalSession::drainWakeups() {
    hostsignals::drainWakeups();
}

void TerminalSession::enter() {
    hostsignals::setRestoreSequence(restoreSequence(kittyPushed_));
    // Active before the settings change: a signal in between then restores too much rather
    // than too little, and a restore of a terminal still as the user had it changes nothing.
    hostsignals::markActive();
    const termios raw = rawModeFrom(saved_);
    // TCSAFLUSH drops what was typed for the shell before the program took over.
    ::tcsetattr(input_, TCSAFLUSH, &raw);
    send(startSequence(kittyPushed_));
}

void TerminalSession::send(std::string_view bytes) {
    if (gone_ || writeAll(output_, bytes) == WriteOutcome::TerminalGone) {
        hungUp();
    }
}

void TerminalSession::hungUp() {
    gone_ = true;
    hostsignals::markOutputGone();
    throw TerminalGone{};
}

bool TerminalSession::showing() const {
    return !gone_ && hostsignals::active() && !hostsignals::resumePending();
}

void TerminalSession::pushKittyFlags() {
    if (kittyPushed_) {
        return;
    }
    kittyPushed_ = true;
    // The pop goes into the restore sequence before the push goes out.
    hostsignals::setRestoreSequence(restoreSequence(true));
    send(KittyPush);
}

bool TerminalSession::takeResize() {
    return hostsignals::takeResize();
}

bool TerminalSession::resumeIfPending() {
    if (gone_ || !hostsignals::resumePending()) {
        return false;
    }
    // In the background, touching the terminal would stop the process again (SIGTTOU). A
    // terminal that is not the controlling one (no foreground group) has no such rule.
    const pid_t foreground = ::tcgetpgrp(input_);
    if (foreground != -1 && foreground != ::getpgrp()) {
        return false;
    }
    hostsignals::clearResume();
    // A stop that did not go through the suspend handler (SIGSTOP, SIGTTIN) left the modes
    // on; undo them first so the kitty flags are never pushed twice.
    hostsignals::restoreTerminal();
    enter();
    return true;
}

void TerminalSession::restore() {
    hostsignals::restoreTerminal();
}

}  // namespace mensurator
