#pragma once

#include <chrono>

namespace mensurator {

// The one clock of the terminal host: key timeouts, the blink and every sleep are measured on
// it. Monotonic, so a change of the wall clock never fires or starves a timer.
using Clock = std::chrono::steady_clock;

}  // namespace mensurator
