#pragma once

#include <termios.h>

#include <string_view>

#include "terminal/window_size.hpp"

namespace mensurator {

// Thrown when the terminal can no longer be written to (it hung up): the program stops
// drawing and ends. Not a Fault, so the program's fault rule lets it pass.
struct TerminalGone {};

// The terminal, taken over for the run and handed back at the end. Set-up goes step by step
// and each step is undone in reverse: the user's settings are saved, the signal handlers
// installed, raw mode entered, the host modes switched on (and the kitty keyboard flags
// pushed, once the terminal has said it knows them). The restore is idempotent and also
// runs from the signal handlers, from std::terminate and at exit().
class TerminalSession {
  public:
    // Both descriptors must be the same terminal. Throws std::system_error when its settings
    // cannot be read.
    TerminalSession(int inputFd, int outputFd);
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    int inputFd() const { return input_; }
    // Readable when a signal wants the main loop's attention (resize, resume).
    int wakeFd() const;
    void drainWakeups();

    // Sends the bytes in one write loop. Throws TerminalGone, then and on every later call,
    // once the terminal has gone.
    void send(std::string_view bytes);
    // Marks the terminal gone after a hang-up seen on input.
    [[noreturn]] void hungUp();

    // Whether frames may be drawn now: the terminal is in the host's modes and no resume is
    // waiting (after a suspend the process may run in the background, where it must not
    // write).
    bool showing() const;

    void pushKittyFlags();
    bool kittyPushed() const { return kittyPushed_; }

    WindowSize windowSize() const { return windowSizeOf(output_); }
    // True once after each SIGWINCH.
    bool takeResize();
    // After a suspend (or any stop) the terminal is set up again as soon as the process runs
    // in the foreground. True when that happened: what it showed must be painted anew.
    bool resumeIfPending();

    // Hands the terminal back: the restore sequence, then the user's settings.
    void restore();

  private:
    void enter();

    int input_;
    int output_;
    termios saved_{};
    bool kittyPushed_ = false;
    bool gone_ = false;
};

}  // namespace mensurator
