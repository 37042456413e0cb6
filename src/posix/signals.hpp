#pragma once

#include <sys/types.h>
#include <termios.h>

#include <cstddef>

#include <string_view>

namespace mensurator::hostsignals {

// The process-wide half of the terminal host. A signal handler can be handed nothing, and a
// process has one controlling terminal, so what a handler needs to give the terminal back
// (the user's saved settings and the precomputed restore sequence) and the flags through
// which the other signals reach the main loop live here, in the host's one piece of global
// state. Only TerminalSession uses these functions.
//
//  - Every signal whose default action ends the process (SIGTERM, SIGHUP, SIGINT, SIGQUIT,
//    SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,
//    SIGPWR, the real-time signals...) and the crash signals SIGSEGV, SIGBUS, SIGFPE,
//    SIGILL, SIGABRT, SIGTRAP, SIGSYS: the terminal is restored inside the handler
//    (async-signal-safe calls only), then the signal is raised again with its default
//    action, so the process ends with the status the signal conventionally gives.
//    std::terminate and exit() restore too. A terminating signal that was ignored at start
//    (nohup, a background job) stays ignored.
//  - SIGTSTP: the terminal is restored, then the process stops; once it runs again a resume
//    is pending and the main loop takes it up (raw mode, modes, a full repaint). Where the
//    stop would be discarded (an orphaned process group) the handler does nothing at all.
//  - SIGCONT: a resume is pending (the process may have been stopped by SIGSTOP or SIGTTIN).
//  - SIGWINCH: a resize is pending.
// Every flag also writes a byte to a self-pipe, so a sleeping poll(2) wakes up.
//
// While the main line writes to the terminal (a frame, the start or the restore bytes, a mode
// switch) it only marks the write as under way, which costs no system call: an ending signal
// or a suspend that comes then waits until the last byte is out, so the restore never lands
// inside an escape sequence, and a handler always finds the terminal either wholly taken,
// with the bytes that undo exactly what was sent, or wholly handed back. A terminal that has
// stopped reading must not keep the program from ending, though: once an ending signal
// waits, the write goes on only while the terminal takes bytes, and when it has taken none
// for StallLimit the rest is dropped. The restore of an ending never waits: what the
// terminal has not read is thrown away if that is what it takes to make room, and after a
// frame cut short the restore goes after a CAN, which ends any sequence the terminal is in.
// The crash signals act at once.

void install(int terminalFd, int outputFd, const termios& saved);
void uninstall();

enum class Sent {
    Written,
    // The terminal is the shell's just now (a suspend, or the program has ended): nothing was
    // written.
    NotTaken,
    // The output reaches nowhere any more.
    TerminalGone,
};

// Takes the terminal in one step that no signal can split: the raw settings, the start bytes
// of the modes, and the bytes that undo them, which from then on are what a restore writes.
// Should the host still have the terminal (a stop that never reached the suspend handler), it
// is handed back first, so no mode is ever set twice. `when` is TCSAFLUSH (typed input is
// dropped) or TCSADRAIN: either way the settings change once the output so far is out.
Sent take(const termios& raw, int when, std::string_view start, std::string_view restore);
// While the host has the terminal: writes the bytes and, in the same step, makes `restore`
// what a restore writes (a mode switched on since the start). Writes nothing otherwise.
Sent sendWhileTaken(std::string_view bytes, std::string_view restore);
// The same, keeping the restore bytes as they are: the path of every frame, with no system
// call but the writes.
Sent sendWhileTaken(std::string_view bytes);
bool taken();
// Reads what is there while the host has the terminal, with the signals held off: in raw mode
// (no minimum count, no time) the read never waits, and no give-back can come in between to
// put the terminal in line mode. -1 with EAGAIN when the terminal is the shell's.
ssize_t readWhileTaken(int fd, char* buffer, std::size_t size);
// Writes the restore bytes and puts the saved settings back, in one step; later calls do
// nothing until the next take. False when there was nothing to give back.
bool giveBack();

// Forgets that the output reached nowhere: a restore after a hang-up only sets the modes.
void markOutputGone();

// The read end of the self-pipe, for poll(2); drain it after a wakeup.
int wakeFd();
void drainWakeups();

bool takeResize();
bool resumePending();
void clearResume();

}  // namespace mensurator::hostsignals
