#include "posix/session.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "codepage/quoted_text.hpp"
#include "posix/raw_mode.hpp"
#include "posix/signals.hpp"
#include "posix/tty_node.hpp"

namespace mensurator {

namespace {

// A descriptor of our own for the terminal, opened anew so that O_NONBLOCK is set on an open
// file description nobody else shares (the inherited standard input is the shell's too, and
// the flag would outlive the program there). -1 when the terminal cannot be opened by name
// (it belongs to another user after su, say), or the name leads elsewhere.
int openOwnReader(int fd) {
    const char* name = ::ttyname(fd);
    if (name == nullptr) {
        return -1;
    }
    const int reader = ::open(name, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    // The name may lead elsewhere (a pty of another devpts instance, a node replaced since):
    // only the very same device will do.
    struct stat given {};
    struct stat opened {};
    if (reader >= 0 && (::fstat(fd, &given) != 0 || ::fstat(reader, &opened) != 0 ||
                        !sameDeviceNode(given, opened))) {
        ::close(reader);
        return -1;
    }
    return reader;
}

bool reachedNowhere(hostsignals::Sent sent) {
    return sent == hostsignals::Sent::TerminalGone;
}

}  // namespace

HostModes essentialModes() {
    return modesOf({HostMode::HiddenCursor, HostMode::NoAutowrap});
}

HostModes hostModesFor(const TerminalCapabilities& capabilities, bool onVirtualConsole) {
    HostModes modes = essentialModes();
    if (capabilities.bracketedPaste) {
        modes |= modesOf({HostMode::BracketedPaste});
    }
    if ((capabilities.linuxConsole || onVirtualConsole) && !capabilities.keepTerminalPalette) {
        modes |= modesOf({HostMode::PcPalette});
    }
    return modes;
}

std::optional<std::string> refusalOf(const TerminalCapabilities& capabilities) {
    if (capabilities.canAddressCursor) {
        return std::nullopt;
    }
    if (capabilities.terminalName.empty()) {
        return "TERM is not set; it must name a terminal that can place the cursor";
    }
    // TERM is the environment's: quoted, so that nothing of it acts on the terminal.
    return "the terminal " + quotedText(capabilities.terminalName) +
           " cannot place the cursor (its terminfo entry has no cup, or there is none)";
}

TerminalSession::TerminalSession(int inputFd, int outputFd, HostModes modes)
    : terminal_(inputFd), output_(outputFd), modes_(modes) {
    if (::tcgetattr(terminal_, &saved_) != 0) {
        throw std::system_error(errno, std::generic_category(), "reading the terminal settings");
    }
    reader_ = openOwnReader(terminal_);
    ownReader_ = reader_ >= 0;
    if (!ownReader_) {
        reader_ = terminal_;
    }
    hostsignals::install(terminal_, output_, saved_);
    // TCSAFLUSH drops what was typed for the shell before the program took over.
    take(TCSAFLUSH);
}

TerminalSession::~TerminalSession() {
    restore();
    hostsignals::uninstall();
    if (ownReader_) {
        ::close(reader_);
    }
}

int TerminalSession::wakeFd() const {
    return hostsignals::wakeFd();
}

void TerminalSession::drainWakeups() {
    hostsignals::drainWakeups();
}

ssize_t TerminalSession::read(char* buffer, std::size_t size) {
    if (ownReader_) {
        return ::read(reader_, buffer, size);
    }
    return hostsignals::readWhileTaken(reader_, buffer, size);
}

void TerminalSession::take(int when) {
    const termios raw = rawModeFrom(saved_);
    if (reachedNowhere(
            hostsignals::take(raw, when, startSequence(modes_), restoreSequence(modes_)))) {
        hungUp();
    }
}

void TerminalSession::send(std::string_view bytes) {
    if (gone_) {
        hungUp();
    }
    if (reachedNowhere(hostsignals::sendWhileTaken(bytes))) {
        hungUp();
    }
}

void TerminalSession::hungUp() {
    gone_ = true;
    hostsignals::markOutputGone();
    throw TerminalGone{};
}

bool TerminalSession::showing() const {
    return !gone_ && hostsignals::taken() && !hostsignals::resumePending();
}

void TerminalSession::switchOn(HostModes modes) {
    const HostModes added = modes & ~modes_;
    if (added.none()) {
        return;
    }
    modes_ |= added;
    if (gone_) {
        return;
    }
    // The undo goes in with the switch, in the same step; while the terminal is handed back
    // the modes are sent with the next take.
    if (reachedNowhere(
            hostsignals::sendWhileTaken(startSequence(added), restoreSequence(modes_)))) {
        hungUp();
    }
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
    const pid_t foreground = ::tcgetpgrp(terminal_);
    if (foreground != -1 && foreground != ::getpgrp()) {
        return false;
    }
    hostsignals::clearResume();
    // Keys typed while the terminal was handed back are the program's: no flush. A stop that
    // did not go through the suspend handler (SIGSTOP, SIGTTIN) left the modes on; the take
    // undoes them first, so nothing is ever set twice.
    take(TCSADRAIN);
    return true;
}

void TerminalSession::restore() {
    hostsignals::giveBack();
}

}  // namespace mensurator
