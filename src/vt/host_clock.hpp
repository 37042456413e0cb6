#pragma once

#include <chrono>

namespace mensurator {

// The one clock of the terminal host: every timeout and deadline of the host is a duration or
// a time point of it, so nothing converts between clocks or into bare milliseconds before the
// call that waits.
using Clock = std::chrono::steady_clock;

}  // namespace mensurator
