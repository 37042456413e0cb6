#pragma once

#include <signal.h>

#include <chrono>
#include <cstddef>
#include <string_view>

namespace mensurator {

enum class WriteOutcome {
    Written,
    // The terminal has hung up or the descriptor is unusable: nothing more can be shown.
    TerminalGone,
    // Given up: the program is to end, and the terminal took nothing for StallLimit.
    Abandoned,
};

// Once the program is to end, how long a write waits for a terminal that takes nothing more.
// A terminal that reads (a slow link included) gets the rest; one that has stopped reading
// (a stalled ssh or serial link, a frozen emulator) keeps nobody from ending.
inline constexpr std::chrono::milliseconds StallLimit{1000};

// Writes all bytes, going on after signals and short writes, and waiting while the
// descriptor takes no more (non-blocking, by someone else's doing or by `giveUp`'s). Once
// `giveUp` is set (by a signal handler; nullptr: never), a wait that lasts StallLimit ends
// the write. On TerminalGone, `failedWith` (where given) holds the errno of the write that
// failed (ENOSPC, EPIPE, EBADF...), for a caller that says why. Async-signal-safe.
WriteOutcome writeAll(int fd, std::string_view bytes, const volatile sig_atomic_t* giveUp = nullptr,
                      int* failedWith = nullptr) noexcept;

// Writes what the descriptor takes at once, never waiting (the descriptor must be
// non-blocking); the number of bytes written. Async-signal-safe.
std::size_t writeWhatFits(int fd, std::string_view bytes) noexcept;

}  // namespace mensurator
