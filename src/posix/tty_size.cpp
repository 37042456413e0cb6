/*
 * Asks the terminal driver for its size; a failed request or a zero dimension gives WindowSize's
 * defaults.
 */
#include "posix/tty_size.hpp"

#include <sys/ioctl.h>

namespace mensurator {

WindowSize windowSizeOf(int fd) {
    winsize ws{};
    if (ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_col == 0 || ws.ws_row == 0) {
        return WindowSize{};
    }
    return WindowSize{ws.ws_col, ws.ws_row};
}

}  // namespace mensurator
