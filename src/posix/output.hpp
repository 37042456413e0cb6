#pragma once

#include <string_view>

namespace mensurator {

enum class WriteOutcome {
    Written,
    // The terminal has hung up or the descriptor is unusable: nothing more can be shown.
    TerminalGone,
};

// Writes all bytes, going on after signals and short writes; if the descriptor was left
// non-blocking by someone else, waits until it takes more. Async-signal-safe.
WriteOutcome writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace mensurator
