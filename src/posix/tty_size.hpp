#pragma once

#include "vt/window_size.hpp"

namespace mensurator {

// The terminal's size; 80x25 when it cannot be asked (not a terminal, or one that reports 0).
WindowSize windowSizeOf(int fd);

}  // namespace mensurator
