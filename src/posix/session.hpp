#pragma once

#include <termios.h>

#include <optional>
#include <string>
#include <string_view>

#include "posix/tty_size.hpp"
#include "vt/capabilities.hpp"
#include "vt/sequences.hpp"

namespace mensurator {

// Thrown when the terminal can no longer be written to (it hung up): the program stops
// drawing and ends. Not a Fault, so the program's fault rule lets it pass.
struct TerminalGone {};

// The modes every run sets, whatever the terminal: a hidden cursor and no autowrap.
HostModes essentialModes();
// The modes set from the start on this terminal: the essential ones, bracketed paste where
// the terminal declares it, and the PC palette on the Linux console (a virtual console
// whatever TERM says) unless the user keeps the terminal's own. The others wait for the
// terminal's answers.
HostModes hostModesFor(const TerminalCapabilities& capabilities, bool onVirtualConsole);
// Why the program cannot run on this terminal (one line, for standard error), if it cannot:
// every frame places the cursor.
std::optional<std::string> refusalOf(const TerminalCapabilities& capabilities);

// The terminal, taken over for the run and handed back at the end. Taking it (raw mode, the
// host modes) and giving it back (the restore sequence, the user's settings) are each one
// step that no signal splits, and the session's modes are exactly those sent since the last
// take: each is undone once, on every way out. The give-back also runs from the signal
// handlers, from std::terminate and at exit().
//
// A read never waits, even when it races a suspend (the terminal back in line mode, where a
// partial line is no input yet): input is read from a descriptor of its own that never
// blocks, or, where the terminal cannot be opened anew, only while the terminal is taken,
// with the signals held off.
class TerminalSession {
  public:
    // Both descriptors must be the same terminal. Throws std::system_error when its settings
    // cannot be read.
    TerminalSession(int inputFd, int outputFd, HostModes modes = essentialModes());
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // The descriptor to poll.
    int inputFd() const { return reader_; }
    // Reads what input there is, without ever waiting; -1 with EAGAIN when there is none
    // (the terminal is handed back just now, say).
    ssize_t read(char* buffer, std::size_t size);
    // Readable when a signal wants the main loop's attention (resize, resume).
    int wakeFd() const;
    void drainWakeups();

    // Sends the bytes in one write loop, unless the terminal is handed back just now. Throws
    // TerminalGone, then and on every later call, once the terminal has gone.
    void send(std::string_view bytes);
    // Marks the terminal gone after a hang-up seen on input.
    [[noreturn]] void hungUp();

    // Whether frames may be drawn now: the terminal is in the host's modes and no resume is
    // waiting (after a suspend the process may run in the background, where it must not
    // write).
    bool showing() const;

    // Switches modes on for the rest of the run (found out while running: the terminal's
    // answers); modes already on stay as they are.
    void switchOn(HostModes modes);
    bool isOn(HostMode mode) const { return modes_.test(static_cast<std::size_t>(mode)); }
    HostModes modes() const { return modes_; }

    void pushKittyFlags() { switchOn(modesOf({HostMode::KittyKeyboard})); }
    bool kittyPushed() const { return isOn(HostMode::KittyKeyboard); }

    WindowSize windowSize() const { return windowSizeOf(output_); }
    // True once after each SIGWINCH.
    bool takeResize();
    // After a suspend (or any stop) the terminal is set up again as soon as the process runs
    // in the foreground. True when that happened: what it showed must be painted anew.
    bool resumeIfPending();

    // Hands the terminal back: the restore sequence, then the user's settings.
    void restore();

  private:
    void take(int when);

    int terminal_;
    int output_;
    int reader_;
    bool ownReader_;
    termios saved_{};
    HostModes modes_;
    bool gone_ = false;
};

}  // namespace mensurator
