#pragma once

#include <termios.h>

#include <string_view>

namespace mensurator::hostsignals {

// The process-wide half of the terminal host. A signal handler can be handed nothing, and a
// process has one controlling terminal, so what a handler needs to give the terminal back
// (the user's saved settings and the precomputed restore sequence) and the flags through
// which the other signals reach the main loop live here, in the host's one piece of global
// state. Only TerminalSession uses these functions.
//
//  - SIGTERM, SIGHUP, SIGINT, SIGQUIT, and the crash signals SIGSEGV, SIGBUS, SIGFPE,
//    SIGILL, SIGABRT: the terminal is restored inside the handler (async-signal-safe calls
//    only), then the signal is raised again with its default action, so the process ends
//    with the status the signal conventionally gives. std::terminate and exit() restore too.
//    A terminating signal that was ignored at start (nohup, a background job) stays ignored.
//  - SIGTSTP: the terminal is restored, then the process stops; once it runs again a resume
//    is pending and the main loop takes it up (raw mode, modes, a full repaint).
//  - SIGCONT: a resume is pending (the process may have been stopped by SIGSTOP or SIGTTIN).
//  - SIGWINCH: a resize is pending.
// Every flag also writes a byte to a self-pipe, so a sleeping poll(2) wakes up.

void install(int inputFd, int outputFd, const termios& saved);
void uninstall();

// What a handler writes to hand the terminal back; copied with the signals held off.
void setRestoreSequence(std::string_view sequence);
// Marks the terminal as being in the host's modes, so the next restore has work to do.
void markActive();
bool active();
// Writes the restore sequence and puts the saved settings back, once; later calls do
// nothing until markActive. False when there was nothing to restore.
bool restoreTerminal();

// Forgets that the output reached nowhere: a restore after a hang-up only sets the modes.
void markOutputGone();

// The read end of the self-pipe, for poll(2); drain it after a wakeup.
int wakeFd();
void drainWakeups();

bool takeResize();
bool resumePending();
void clearResume();

}  // namespace mensurator::hostsignals
