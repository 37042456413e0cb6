#pragma once

#include <termios.h>

namespace mensurator {

// The terminal settings the host runs under, derived from the user's own: every byte of a
// key reaches the program unchanged and at once, and output goes out as written.
termios rawModeFrom(const termios& original);

}  // namespace mensurator
