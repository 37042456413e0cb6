#include "posix/vt_shift_state.hpp"

// The virtual console's shift state is Linux's own (TIOCLINUX); elsewhere it is never
// available and Alt shows only through the key events the terminal sends.
#if defined(__linux__)

#include <linux/kd.h>
#include <linux/keyboard.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace mensurator {

namespace {

constexpr unsigned AltBits = (1u << KG_ALT) | (1u << KG_ALTGR);

}  // namespace

// Only a virtual console answers the keyboard-type request; a pty or serial line says ENOTTY.
bool isLinuxVirtualConsole(int fd) {
    char type = 0;
    return ioctl(fd, KDGKBTYPE, &type) == 0;
}

VtShiftState::VtShiftState(int fd) : fd_(fd), available_(isLinuxVirtualConsole(fd)) {}

bool VtShiftState::altHeld() {
    if (!available_) {
        return false;
    }
    char request = TIOCL_GETSHIFTSTATE;  // in: the subcode; out: the shift-state byte
    if (ioctl(fd_, TIOCLINUX, &request) != 0) {
        if (errno == EPERM || errno == ENOTTY || errno == EINVAL) {
            available_ = false;
        }
        return false;
    }
    return (static_cast<unsigned char>(request) & AltBits) != 0;
}

}  // namespace mensurator

#else

namespace mensurator {

VtShiftState::VtShiftState(int fd) : fd_(fd), available_(false) {}

bool VtShiftState::altHeld() {
    return false;
}

}  // namespace mensurator

#endif
